// Uses the installed libraries' public classes: the engine's root object and the key-letter cipher.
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
    std::printf("engine %s, round trip %s\n", engine.PylVersion().c_str(), plain == "consumer" ? "ok" : "broken");
    return plain == "consumer" && engine.PylVersion() == "2.2.9" ? 0 : 1;
}
