// The game's settings: number reading, volume levels and player names over the platform's settings store.
#include "shell/settings.h"

#include <algorithm>
#include <limits>

namespace vostrel {

namespace {

// Settings are kept as text, and the functions here turn that text into bounded values and back. A
// volume level passes from the store through the number parser into a clamp to 0..2, and is
// written back only if it was read first. Names pass through trimming and then one shared rule for
// length and characters, and those that fail are dropped. No value is cached here, so each read
// goes to the store again.
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool IsValidPlayerName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxPlayerNameLength &&
           std::all_of(name.begin(), name.end(), IsNameCharacter);
}

LeadingNumber ReadLeadingNumber(std::string_view text) {
    // Leaves room for one more digit: kLimit * 10 + 9 still fits 64 bits, so a long run of digits
    // saturates instead of overflowing.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 10;
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return {};
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Round half to even: the first fraction digit decides, a later non-zero digit breaks a tie.
        const int first = i < text.size() && IsDigit(text[i]) ? text[i++] - '0' : 0;
        bool beyondHalf = false;
        for (; i < text.size() && IsDigit(text[i]); ++i) beyondHalf = beyondHalf || text[i] != '0';
        // "2.5" is an exact tie on an even number and stays 2, "3.5" goes to 4 and "2.51" to 3.
        // The sign is applied afterwards, so "-3.5" gives -4.
        if (first > 5 || (first == 5 && (beyondHalf || magnitude % 2 == 1)))
            magnitude = std::min(magnitude + 1, kLimit);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return {value,
            value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()};
}

std::int32_t VolumeLevelFromText(std::string_view text) {
    // Must come before parsing: the parser answers 0 for blank text, which would mean off instead
    // of full.
    if (Trimmed(text).empty()) return kVolumeFull;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ReadLeadingNumber(text).Value, kVolumeOff, kVolumeFull));
}

VolumeLevels ReadVolumeLevels(const plat::SettingsStore& store) {
    VolumeLevels levels;
    levels.Music = VolumeLevelFromText(store.Get(kSectionUserSettings, kKeyMusicVol));
    levels.Sfx = VolumeLevelFromText(store.Get(kSectionUserSettings, kKeySfxVol));
    levels.ReadAtStartUp = true;
    return levels;
}

bool StoreVolumeLevels(plat::SettingsStore& store, const VolumeLevels& levels) {
    // The default levels are 0, so writing unread ones would store both volumes as off.
    if (!levels.ReadAtStartUp) return false;
    const auto text = [](std::int32_t level) { return std::to_string(std::clamp(level, kVolumeOff, kVolumeFull)); };
    // Both writes run before their results are combined, so a failed first one does not skip the
    // second.
    const bool music = store.Set(kSectionUserSettings, kKeyMusicVol, text(levels.Music));
    const bool sfx = store.Set(kSectionUserSettings, kKeySfxVol, text(levels.Sfx));
    return music && sfx;
}

StoredNames ReadStoredNames(const plat::SettingsStore& store) {
    StoredNames stored;
    const std::string list = store.Get(kSectionMemory, kKeyNameList);
    std::size_t start = 0;
    // "Ann||Bob|" gives the pieces "Ann", "", "Bob" and ""; the empty ones fail the name rule. The
    // last step sets start to size + 1, which ends the loop.
    while (!list.empty() && start <= list.size()) {
        std::size_t end = list.find('|', start);
        if (end == std::string::npos) end = list.size();
        const std::string_view name = Trimmed(std::string_view(list).substr(start, end - start));
        if (IsValidPlayerName(name)) stored.Names.emplace_back(name);
        start = end + 1;
    }
    const std::string last(Trimmed(store.Get(kSectionMemory, kKeyLastName)));
    if (IsValidPlayerName(last)) stored.LastName = last;
    return stored;
}

}  // namespace vostrel
