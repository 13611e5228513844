// Fuzz target of the game's high-score text reader: the first four bytes are a result's money, the rest
// the text. A text that is taken holds exactly ten entry lines (blank lines only after them); written out
// again it reads back as the same table with its text fields cleaned as the writer cleans them (quotes and
// control characters left out, blanks round a field dropped), and that table reads back as itself.
// A result entered into a taken table lands below every entry of at least its money and above the rest, the
// table keeping ten entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "shell/high_scores.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A text field as it reads back after writing.
std::string Cleaned(std::string_view text) {
    std::string clean;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c != '"' && byte >= 0x20 && byte != 0x7F) clean += c;
    }
    return std::string(TrimBlanks(clean));
}

// Lines that are not blank, each without its CR; blank lines are allowed only after all of them.
std::size_t EntryLines(std::string_view text) {
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!TrimBlanks(line).empty()) ++lines;
        start = end + 1;
    }
    return lines;
}

void CheckInsert(const vostrel::HighScoreTable& before, std::int32_t money) {
    vostrel::HighScoreTable table = before;
    const std::int32_t place = vostrel::InsertHighScore(table, "Fuzz", "A1 - Ace", 7, money);
    if (place == -1) {
        Check(table == before);
        Check(std::none_of(before.begin(), before.end(), [money](const auto& e) { return money > e.Score; }));
        return;
    }
    Check(place >= 1 && place <= static_cast<std::int32_t>(vostrel::kHighScoreCount));
    const auto at = static_cast<std::size_t>(place - 1);
    Check(table[at].Score == money && table[at].Name == "Fuzz" && table[at].RankCode == "A1");
    for (std::size_t i = 0; i < at; ++i) Check(table[i] == before[i] && before[i].Score >= money);
    Check(before[at].Score < money);
    for (std::size_t i = at + 1; i < table.size(); ++i) Check(table[i] == before[i - 1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::int32_t money = 0;
    std::memcpy(&money, data, sizeof money);
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    const std::optional<vostrel::HighScoreTable> table = vostrel::ParseHighScores(text);
    if (!table) return 0;
    Check(EntryLines(text) == vostrel::kHighScoreCount);

    const std::string written = vostrel::HighScoresToText(*table);
    const std::optional<vostrel::HighScoreTable> again = vostrel::ParseHighScores(written);
    Check(again.has_value());
    for (std::size_t i = 0; i < table->size(); ++i) {
        Check((*again)[i].Name == Cleaned((*table)[i].Name));
        Check((*again)[i].RankCode == Cleaned((*table)[i].RankCode));
        Check((*again)[i].Sectors == (*table)[i].Sectors && (*again)[i].Score == (*table)[i].Score);
    }
    Check(vostrel::ParseHighScores(vostrel::HighScoresToText(*again)) == again);

    CheckInsert(*table, money);
    return 0;
}
