// The saved unfinished game of one player: its record, the stored text ("LevelType|Successes|Failures|Money|
// RankIndex|Streak|BestStreak|MapIndex|m1:m2:...:m10"), and reading, writing and clearing it in the store.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pylplatform/system/settings_store.h"
#include "shell/log_sink.h"

namespace vostrel {

inline constexpr std::int32_t kMapCount = 10;
inline constexpr std::int32_t kRankCount = 20;

// Sectors in a game of a level type: 10 light, 20 normal and heavy; 0 for any other type.
std::int32_t SectorsInGame(std::int32_t levelType);

// The nine counters of a game that a saved game keeps. The running game (GameState) and its saved form
// (ContinueMemory) are both made of this one struct: a sector's end copies it whole into the saved game, and
// continuing a saved game copies it whole back.
struct RunCounters {
    std::int32_t LevelType = 0;
    std::int32_t Successes = 0;
    std::int32_t Failures = 0;
    std::int32_t Money = 0;
    std::int32_t RankIndex = 0;
    std::int32_t Streak = 0;
    std::int32_t BestStreak = 0;
    std::int32_t MapIndex = 0;
    std::array<std::int32_t, kMapCount> MapOrder{};

    bool operator==(const RunCounters&) const = default;
};

struct ContinueMemory : RunCounters {
    std::string MapOrderText;  // the map order joined by ":"
    std::string Text;          // the whole stored value; "" means no saved game

    bool operator==(const ContinueMemory&) const = default;
};

// The stored text of a record's numbers and map order.
std::string FormatContinueMemory(const ContinueMemory& record);

// A stored value read back: exactly nine fields; level type 1 to 3; successes and failures from 0, together
// below the game's length; rank 1 to 20; map index 1 to 10; 0 <= streak <= best streak <= successes; a map
// order that holds each of 1 to 10 once; every number a 32-bit whole number, each of the first eight fields
// blank or starting with a number. Anything else is no saved game (nullopt).
std::optional<ContinueMemory> ParseContinueMemory(std::string_view value);

// The key of a player's saved game.
std::string SavedGameKey(std::string_view playerName);

// The saved game of a player, or a cleared record (Text "") when there is none, when the stored value fails
// the checks above (reported to `log` with the value), or when the name is not a valid player name.
ContinueMemory LoadContinueMemory(const plat::SettingsStore& store, std::string_view playerName,
                                  const LogSink& log = {});
// Fills in the record's MapOrderText and Text and stores it under the player's key. False for an invalid
// player name (nothing stored) or a record that would not read back as a saved game (the key is cleared).
bool SaveContinueMemory(plat::SettingsStore& store, std::string_view playerName, ContinueMemory& record);
// Clears the record and stores "" under the player's key (the key stays).
bool ClearContinueMemory(plat::SettingsStore& store, std::string_view playerName, ContinueMemory& record);

}  // namespace vostrel
