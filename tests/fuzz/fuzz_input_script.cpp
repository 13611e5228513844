// Fuzzes the input script file reader: a text either reads whole, within the frame cap and with every
// action in range, or is refused with an error and no frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pylplatform/input/input_script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const plat::InputScriptText read = plat::ParseInputScript(text);
    if (!read.Error.empty()) {
        if (!read.Frames.empty()) std::abort();
        return 0;
    }
    if (read.Frames.size() > plat::kMaxScriptFrames) std::abort();
    using Kind = plat::ScriptAction::Kind;
    for (const auto& frame : read.Frames) {
        for (const plat::ScriptAction& action : frame) {
            const bool keyOk =
                (action.What != Kind::Press && action.What != Kind::Release) || (action.A >= 0 && action.A < 256);
            const bool buttonOk = (action.What != Kind::PressButton && action.What != Kind::ReleaseButton) ||
                                  (action.A >= 1 && action.A <= 4);
            if (!keyOk || !buttonOk) std::abort();
        }
    }
    return 0;
}
