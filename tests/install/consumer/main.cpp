// Uses the installed libraries' public classes: the engine's root object, the key-letter cipher, and the
// engine's error type, caught by its type from a member that raises it.
#include <cstdio>
#include <string>

#include "pylengine/pylengine.h"
#include "strellkit/strell_crypt.h"

int main() {
    pyl::PylarnEngine engine;
    engine.LogState(false);
    strell::StrellCrypt crypt;
    const std::string secret = crypt.EncryptText("K", "consumer");
    const std::string plain = crypt.DecryptText("K", secret);
    bool caught = false;
    try {
        static_cast<void>(engine.Device().GetAdapterDescription(99));  // no machine has a 99th adapter
    } catch (const pyl::EngineError& error) {
        caught = !error.Source().empty();
    }
    std::printf("engine %s, round trip %s, error type %s\n", engine.PylVersion().c_str(),
                plain == "consumer" ? "ok" : "broken", caught ? "caught" : "missed");
    return plain == "consumer" && engine.PylVersion() == "2.2.9" && caught ? 0 : 1;
}
