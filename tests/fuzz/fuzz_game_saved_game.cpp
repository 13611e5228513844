// Fuzz target of the saved game reader: any bytes are read as a stored saved game, and so is a value made
// of numbers the first bytes give (see BuiltValue). A value that is taken is one a game can have reached and
// not finished (sectors played below the game's length, 0 <= streak <= best streak <= successes, rank and
// map position in range, each map once in the map order), keeps its text, and saved again reads back the
// same. Loading it from the store gives the same answer, and a refused value that is not empty is logged
// once. The game's money arithmetic on what is taken (the streak bonus of the best streak the rest of the
// game could reach, added to the money, then every code penalty) stays in range without overflow.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "actors/code_penalties.h"
#include "play/run_game.h"
#include "pylengine/numeric.h"
#include "pylplatform/system/settings_store.h"
#include "shell/continue_memory.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool SameGame(const vostrel::ContinueMemory& a, const vostrel::ContinueMemory& b) {
    return a.LevelType == b.LevelType && a.Successes == b.Successes && a.Failures == b.Failures && a.Money == b.Money &&
           a.RankIndex == b.RankIndex && a.Streak == b.Streak && a.BestStreak == b.BestStreak &&
           a.MapIndex == b.MapIndex && a.MapOrder == b.MapOrder;
}

void CheckPossible(const vostrel::ContinueMemory& record) {
    const std::int32_t length = vostrel::SectorsInGame(record.LevelType);
    Check(length > 0);
    Check(record.Successes >= 0 && record.Failures >= 0 && record.Successes + record.Failures < length);
    Check(0 <= record.Streak && record.Streak <= record.BestStreak && record.BestStreak <= record.Successes);
    Check(record.RankIndex >= 1 && record.RankIndex <= vostrel::kRankCount);
    Check(record.MapIndex >= 1 && record.MapIndex <= vostrel::kMapCount);
    std::int32_t seen = 0;
    for (const std::int32_t map : record.MapOrder) {
        Check(map >= 1 && map <= vostrel::kMapCount);
        seen |= 1 << map;
    }
    Check(seen == ((1 << (vostrel::kMapCount + 1)) - 2));
}

// The end of the game with every sector left won: the streak bonus, the money, the table's amount.
void CheckMoney(const vostrel::ContinueMemory& record) {
    const std::int32_t left = vostrel::SectorsInGame(record.LevelType) - record.Successes - record.Failures;
    const std::int32_t bonus = vostrel::StreakBonus(record.LevelType, record.BestStreak + left);
    Check(bonus >= 0 && bonus <= 2000 * vostrel::SectorsInGame(record.LevelType));
    const std::int32_t money = pyl::SaturateToInt32(static_cast<double>(record.Money) + bonus);
    Check(money >= record.Money);
    std::array<bool, vostrel::kCheatCodeCount> codes{};
    codes.fill(true);
    const std::int32_t entry = vostrel::ApplyCodePenalties(codes, money);
    Check(money >= 0 ? (entry >= 0 && entry <= money) : (entry <= 0 && entry >= money));
}

void CheckValue(const std::string& value) {
    const std::optional<vostrel::ContinueMemory> record = vostrel::ParseContinueMemory(value);
    if (record) {
        CheckPossible(*record);
        Check(record->Text == value);
        // The map order is the ninth field: after the eighth "|", ending the value or at the next "|".
        std::size_t ninth = 0;
        for (int bar = 0; bar < 8; ++bar) ninth = value.find('|', ninth) + 1;
        const std::string_view rest = std::string_view(value).substr(ninth);
        Check(rest.starts_with(record->MapOrderText));
        Check(rest.size() == record->MapOrderText.size() || rest[record->MapOrderText.size()] == '|');
        CheckMoney(*record);
    }

    plat::SettingsStore store("unused.ini");
    if (store.Set("Memory", vostrel::SavedGameKey("Fuzz"), value)) {
        std::size_t lines = 0;
        const vostrel::ContinueMemory loaded =
            vostrel::LoadContinueMemory(store, "Fuzz", [&lines](std::string_view) { ++lines; });
        if (store.Get("Memory", vostrel::SavedGameKey("Fuzz")) == value) {
            Check(record ? loaded == *record : loaded == vostrel::ContinueMemory{});
            Check(lines == (record || value.empty() ? 0U : 1U));
        }
    }

    if (record) {
        vostrel::ContinueMemory saved = *record;
        Check(vostrel::SaveContinueMemory(store, "Fuzz", saved));
        const vostrel::ContinueMemory again = vostrel::LoadContinueMemory(store, "Fuzz");
        Check(SameGame(again, *record) && again.Text == saved.Text);
    }
}

// A stored value made of the first bytes taken as small numbers (the money from four bytes) and a map
// order turned by the next byte: the bytes reach every rule's edge directly, where text rarely would.
std::string BuiltValue(const std::uint8_t* data, std::size_t size) {
    std::string value;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::uint8_t byte = i < size ? data[i] : 0;
        std::int32_t number = static_cast<std::int8_t>(byte);
        if (i == 3 && size >= 12) std::memcpy(&number, data + 8, sizeof number);
        value += std::to_string(number) + "|";
    }
    const std::size_t turn = size > 12 ? data[12] % vostrel::kMapCount : 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(vostrel::kMapCount); ++i) {
        if (i > 0) value += ':';
        value += std::to_string(1 + (i + turn) % vostrel::kMapCount);
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckValue(std::string(reinterpret_cast<const char*>(data), size));
    CheckValue(BuiltValue(data, size));
    return 0;
}
