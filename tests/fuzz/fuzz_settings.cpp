// Fuzzes the settings store's INI reader. Whatever it accepts must write back to a text that reads as the
// same values, so a store that was read can always be saved without losing or changing anything.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pylplatform/system/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    plat::SettingsStore store("unused.ini");
    if (!store.Parse(text)) {
        if (!store.Sections().empty()) std::abort();
        return 0;
    }
    const std::string written = store.ToText();
    plat::SettingsStore again("unused.ini");
    if (!again.Parse(written) || again.ToText() != written) std::abort();
    for (const auto& section : store.Sections()) {
        for (const auto& [key, value] : section.Values) {
            if (again.Get(section.Name, key, "\x01") != value) std::abort();
        }
    }
    return 0;
}
