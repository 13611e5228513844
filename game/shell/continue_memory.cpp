// The saved game: formatting, checked reading, and the three store procedures.
#include "shell/continue_memory.h"

#include <algorithm>
#include <vector>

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

}  // namespace

std::int32_t SectorsInGame(std::int32_t levelType) {
    switch (levelType) {
        case 1:
            return 10;
        case 2:
        case 3:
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
    const std::vector<std::string_view> fields = Split(value, '|');
    if (fields.size() != 9) return std::nullopt;
    std::array<std::int32_t, 8> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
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
    const std::int32_t length = SectorsInGame(record.LevelType);
    if (length == 0 || !InRange(record.Successes, 0, length - 1) || !InRange(record.Failures, 0, length - 1) ||
        !InRange(record.RankIndex, 1, kRankCount) || !InRange(record.MapIndex, 1, kMapCount)) {
        return std::nullopt;
    }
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

ContinueMemory LoadContinueMemory(const plat::SettingsStore& store, std::string_view playerName) {
    if (!IsValidPlayerName(playerName)) return {};
    return ParseContinueMemory(store.Get(kSectionMemory, SavedGameKey(playerName))).value_or(ContinueMemory{});
}

bool SaveContinueMemory(plat::SettingsStore& store, std::string_view playerName, ContinueMemory& record) {
    if (!IsValidPlayerName(playerName)) return false;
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
    return IsValidPlayerName(playerName) && store.Set(kSectionMemory, SavedGameKey(playerName), "");
}

}  // namespace vostrel
