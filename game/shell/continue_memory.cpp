// The saved game: formatting, checked reading, and the three store procedures.
#include "shell/continue_memory.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "actors/game_names.h"
#include "shell/settings.h"

namespace vostrel {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A map number as written: digits only.
std::optional<std::int32_t> MapNumber(std::string_view text) {
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(std::string(text));
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// A name whose saved game has a key: a player name, or the empty name of a game played without one, which
// is kept under the bare "Previous_".
bool HasSavedGameKey(std::string_view playerName) {
    return playerName.empty() || IsValidPlayerName(playerName);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A field that reads as a number: blank (0), or after blanks and an optional sign a digit, or a point and a
// digit. Text after the number is let be ("12abc" is 12); a field of text alone is not a number.
bool IsNumberField(std::string_view field) {
    std::size_t i = field.find_first_not_of(" \t");
    if (i == std::string_view::npos) return true;
    if (field[i] == '+' || field[i] == '-') ++i;
    if (i < field.size() && field[i] == '.') ++i;
    return i < field.size() && IsDigit(field[i]);
}

// Whether the counters are ones a game of their level type can have reached and not yet finished: fewer
// sectors played than the game has, a rank and a map position within their ranges, and streaks that are
// runs of the sectors won (0 <= streak <= best streak <= successes). Money may be anything: a sector whose
// bonus ran below 0 before it was won takes money away.
bool IsPossibleGame(const ContinueMemory& record) {
    const std::int32_t length = SectorsInGame(record.LevelType);
    return length > 0 && InRange(record.Successes, 0, length - 1) && InRange(record.Failures, 0, length - 1) &&
           record.Successes + record.Failures < length && InRange(record.RankIndex, 1, kRankCount) &&
           InRange(record.MapIndex, 1, kMapCount) && InRange(record.BestStreak, 0, record.Successes) &&
           InRange(record.Streak, 0, record.BestStreak);
}

}  // namespace

std::int32_t SectorsInGame(std::int32_t levelType) {
    switch (levelType) {
        case kLevelLight:
            return 10;
        case kLevelNormal:
        case kLevelHeavy:
            return 20;
        default:
            return 0;
    }
}

std::string FormatContinueMemory(const ContinueMemory& record) {
    std::string text;
    for (const std::int32_t number : {record.LevelType, record.Successes, record.Failures, record.Money,
                                      record.RankIndex, record.Streak, record.BestStreak, record.MapIndex}) {
        text += std::to_string(number) + "|";
    }
    for (std::size_t i = 0; i < record.MapOrder.size(); ++i) {
        if (i > 0) text += ':';
        text += std::to_string(record.MapOrder[i]);
    }
    return text;
}

std::optional<ContinueMemory> ParseContinueMemory(std::string_view value) {
    // Fields after the ninth are ignored (the value is kept whole as the record's text).
    const std::vector<std::string_view> fields = Split(value, '|');
    if (fields.size() < 9) return std::nullopt;
    std::array<std::int32_t, 8> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!IsNumberField(fields[i])) return std::nullopt;
        const LeadingNumber number = ReadLeadingNumber(fields[i]);
        if (!number.Fits32) return std::nullopt;
        numbers[i] = static_cast<std::int32_t>(number.Value);
    }
    ContinueMemory record;
    record.LevelType = numbers[0];
    record.Successes = numbers[1];
    record.Failures = numbers[2];
    record.Money = numbers[3];
    record.RankIndex = numbers[4];
    record.Streak = numbers[5];
    record.BestStreak = numbers[6];
    record.MapIndex = numbers[7];
    if (!IsPossibleGame(record)) return std::nullopt;
    const std::vector<std::string_view> maps = Split(fields[8], ':');
    if (maps.size() != record.MapOrder.size()) return std::nullopt;
    std::array<bool, kMapCount + 1> seen{};
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::optional<std::int32_t> map = MapNumber(maps[i]);
        if (!map || !InRange(*map, 1, kMapCount) || seen[static_cast<std::size_t>(*map)]) return std::nullopt;
        seen[static_cast<std::size_t>(*map)] = true;
        record.MapOrder[i] = *map;
    }
    record.MapOrderText = std::string(fields[8]);
    record.Text = std::string(value);
    return record;
}

std::string SavedGameKey(std::string_view playerName) {
    return std::string(kKeySavedGamePrefix) + std::string(playerName);
}

ContinueMemory LoadContinueMemory(const plat::SettingsStore& store, std::string_view playerName, const LogSink& log) {
    if (!HasSavedGameKey(playerName)) return {};
    const std::string value = store.Get(kSectionMemory, SavedGameKey(playerName));
    if (value.empty()) return {};
    std::optional<ContinueMemory> record = ParseContinueMemory(value);
    if (!record) {
        if (log) log("The saved game of " + std::string(playerName) + " is not one that can be continued: " + value);
        return {};
    }
    return *std::move(record);
}

bool SaveContinueMemory(plat::SettingsStore& store, std::string_view playerName, ContinueMemory& record) {
    if (!HasSavedGameKey(playerName)) return false;
    const std::string text = FormatContinueMemory(record);
    // A record the reader would refuse reads back as no saved game: clear the key rather than keep an older one.
    if (!ParseContinueMemory(text)) {
        store.Set(kSectionMemory, SavedGameKey(playerName), "");
        return false;
    }
    if (!store.Set(kSectionMemory, SavedGameKey(playerName), text)) return false;
    record.MapOrderText = text.substr(text.rfind('|') + 1);
    record.Text = text;
    return true;
}

bool ClearContinueMemory(plat::SettingsStore& store, std::string_view playerName, ContinueMemory& record) {
    record = ContinueMemory{};
    return HasSavedGameKey(playerName) && store.Set(kSectionMemory, SavedGameKey(playerName), "");
}

}  // namespace vostrel
