// The per-user settings store: text values addressed by section and key, kept in one INI file that is read
// with inih and written atomically (a temporary file in the same folder renamed over the old one). Also the
// XDG base folders the store and the game's other writable files live under, and the helper that moves a
// damaged file aside under a dated name instead of deleting it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pylplatform/export.h"

namespace plat {

// The XDG base folders: $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_STATE_HOME and $XDG_CACHE_HOME when set to an
// absolute path, else ~/.config, ~/.local/share, ~/.local/state and ~/.cache. "" when neither is known.
enum class XdgFolder { Config, Data, State, Cache };
PLAT_API std::string XdgBaseFolder(XdgFolder which);

// Renames `path` beside itself with "_damaged_" and the local date and time (YYYYMMDDHHNNSS) before its
// extension ("h.dat" -> "h_damaged_20240102030405.dat"); an existing name is never overwritten. Returns the
// new path, or "" when the file could not be moved.
PLAT_API std::string MoveFileAside(const std::string& path);

// What Load found.
enum class SettingsLoad {
    Missing,     // no file yet: the store is empty
    Loaded,      // the file was read
    Damaged,     // the file did not parse: it was moved aside (see AsidePath) and the store is empty
    Unreadable,  // the file exists but could not be read: the store is empty and Save refuses to replace it
};

class PLAT_API SettingsStore {
public:
    // Longest line the reader takes whole; Set refuses a value whose "key=value" line would be longer.
    static constexpr std::size_t kMaxLineLength = 198;

    explicit SettingsStore(std::string filePath);

    const std::string& FilePath() const { return filePath_; }

    // Reads the file, replacing whatever the store held.
    SettingsLoad Load();
    // Where Load moved a damaged file; "" otherwise.
    const std::string& AsidePath() const { return asidePath_; }

    // Writes every value to the file atomically, creating its folder when needed. On failure the old file
    // stays as it was.
    [[nodiscard]] bool Save() const;

    // The value under section and key, or `fallback` when there is none.
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    bool Has(std::string_view section, std::string_view key) const;
    // Stores a value. Refused (false, nothing changed) when the section, key or value could not be read back
    // as written: empty or blank-edged names, control characters, "]" in a section, "=", ":" or a leading
    // ";", "#" or "[" in a key, blank-edged values, a ";" after a blank in a value, or an overlong line.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // The INI text of the store, and its parse: false (store emptied) when the text is damaged.
    std::string ToText() const;
    bool Parse(std::string_view text);

    struct Section {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Values;  // in the order first stored
    };
    const std::vector<Section>& Sections() const { return sections_; }

private:
    std::string filePath_;
    std::string asidePath_;
    bool unreadable_ = false;
    std::vector<Section> sections_;
};

}  // namespace plat
