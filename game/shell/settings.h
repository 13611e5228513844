// The game's settings in the per-user store: section and key names, the volume levels, the stored player
// names, and the rule every player name must pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pylplatform/system/settings_store.h"

namespace vostrel {

inline constexpr std::string_view kSectionUserSettings = "UserSettings";
inline constexpr std::string_view kSectionMemory = "Memory";
inline constexpr std::string_view kKeyMusicVol = "MusicVol";
inline constexpr std::string_view kKeySfxVol = "SFXvol";
inline constexpr std::string_view kKeyNameList = "NameList";
inline constexpr std::string_view kKeyLastName = "LastName";
inline constexpr std::string_view kKeySavedGamePrefix = "Previous_";

inline constexpr std::size_t kMaxPlayerNameLength = 10;

// A whole player name: 1 to 10 letters A to Z (either case), digits, "_" and "-". Checked wherever a name
// enters the game: typed, pasted or read from the store.
bool IsValidPlayerName(std::string_view name);

// The number at the start of a text: leading blanks, an optional sign, digits and an optional fraction,
// rounded half to even; 0 when the text starts with none. Digits beyond the 64-bit range saturate.
struct LeadingNumber {
    std::int64_t Value = 0;
    bool Fits32 = true;  // the value is a 32-bit whole number
};
LeadingNumber ReadLeadingNumber(std::string_view text);

// Volume levels: 0 off, 1 half, 2 full.
inline constexpr std::int32_t kVolumeOff = 0;
inline constexpr std::int32_t kVolumeFull = 2;
// A stored level: empty gives full, anything else its leading number clamped to 0..2.
std::int32_t VolumeLevelFromText(std::string_view text);

struct VolumeLevels {
    std::int32_t Music = 0;
    std::int32_t Sfx = 0;
    bool ReadAtStartUp = false;  // only levels read from the store are written back at exit
};
VolumeLevels ReadVolumeLevels(const plat::SettingsStore& store);
// Stores both levels when they were read at start-up; returns whether it stored them.
bool StoreVolumeLevels(plat::SettingsStore& store, const VolumeLevels& levels);

struct StoredNames {
    std::vector<std::string> Names;  // in stored order; names that fail the rule are dropped
    std::string LastName;            // "" when none, or when the stored one fails the rule
};
StoredNames ReadStoredNames(const plat::SettingsStore& store);

}  // namespace vostrel
