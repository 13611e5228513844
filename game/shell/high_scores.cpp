// The high-score table: its text form, insertion, and the enciphered file.
#include "shell/high_scores.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "pylplatform/system/files.h"
#include "pylplatform/system/settings_store.h"
#include "shell/continue_memory.h"
#include "shell/settings.h"
#include "strellkit/strell_crypt.h"

namespace vostrel {

namespace {

constexpr std::int64_t kMaxPlainBytes = 64 * 1024;  // far above ten entries; anything larger is not ours
// The cipher of such a text takes a little over two bytes per plain byte: a longer file is refused unread.
constexpr std::int64_t kMaxCipherBytes = 4 * kMaxPlainBytes;

std::string CleanField(std::string_view text) {
    std::string clean;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c != '"' && byte >= 0x20 && byte != 0x7F) clean += c;
    }
    return clean;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits one line into fields at commas outside double quotes; a quoted field is taken without its quotes.
std::optional<std::vector<std::string>> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            field = std::string(TrimBlanks(line.substr(i + 1, close - i - 1)));
            i = close + 1;
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i < line.size() && line[i] != ',') return std::nullopt;
        } else {
            const std::size_t comma = std::min(line.find(',', i), line.size());
            field = std::string(TrimBlanks(line.substr(i, comma - i)));
            i = comma;
        }
        fields.push_back(std::move(field));
        if (i >= line.size()) return fields;
        ++i;  // the comma
    }
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i >= text.size() || text.size() - i > 10) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Whether an entry is one a game can have made: the default entry's name, the empty name of a game played
// without one, or a player name as the options window takes it; a rank code of at most two characters; and
// at most as many sectors won as the longest game has. The reason it is not, or nullptr.
const char* ImpossibleEntry(const HighScoreEntry& entry) {
    const std::int32_t mostSectors = std::max({SectorsInGame(1), SectorsInGame(2), SectorsInGame(3)});
    if (entry.Name != HighScoreEntry{}.Name && !entry.Name.empty() && !IsValidPlayerName(entry.Name)) {
        return "a name no player can have";
    }
    if (entry.RankCode.size() > 2) return "a rank code longer than two characters";
    if (entry.Sectors < 0 || entry.Sectors > mostSectors) return "a sector count no game reaches";
    return nullptr;
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string HighScoresToText(const HighScoreTable& table) {
    std::string text;
    for (const HighScoreEntry& entry : table) {
        text += '"' + CleanField(entry.Name) + "\",\"" + CleanField(entry.RankCode) + "\"," +
                std::to_string(entry.Sectors) + ',' + std::to_string(entry.Score) + "\r\n";
    }
    return text;
}

std::optional<HighScoreTable> ParseHighScores(std::string_view text) {
    HighScoreTable table;
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        if (TrimBlanks(line).empty()) {
            if (count < kHighScoreCount) return std::nullopt;  // a gap inside the table
            continue;
        }
        if (count == kHighScoreCount) return std::nullopt;
        const auto fields = SplitFields(line);
        if (!fields || fields->size() != 4) return std::nullopt;
        const auto sectors = WholeNumber((*fields)[2]);
        const auto score = WholeNumber((*fields)[3]);
        if (!sectors || !score) return std::nullopt;
        table[count++] = HighScoreEntry{(*fields)[0], (*fields)[1], *sectors, *score};
    }
    if (count != kHighScoreCount) return std::nullopt;
    return table;
}

std::int32_t InsertHighScore(HighScoreTable& table, std::string_view name, std::string_view rankTitle,
                             std::int32_t sectors, std::int32_t money) {
    const auto at = std::find_if(table.begin(), table.end(), [&](const HighScoreEntry& e) { return money > e.Score; });
    if (at == table.end()) return -1;
    std::move_backward(at, table.end() - 1, table.end());
    *at = HighScoreEntry{std::string(name), std::string(rankTitle.substr(0, 2)), sectors, money};
    return static_cast<std::int32_t>(at - table.begin()) + 1;
}

HighScoreFile::HighScoreFile(strell::StrellCrypt& crypt, std::string path, std::string keyLetter, LogSink log)
    : crypt_(crypt), path_(std::move(path)), keyLetter_(std::move(keyLetter)), log_(std::move(log)) {}

void HighScoreFile::Log(std::string_view line) const {
    if (log_) log_(line);
}

HighScoreLoad HighScoreFile::Load(HighScoreTable& table) {
    table = HighScoreTable{};
    asidePath_.clear();
    if (!plat::IsRegularFile(path_)) {
        Log("No High Score File Found");
        return HighScoreLoad::NoFile;
    }
    // The file is small: it is read and deciphered in memory, so that nothing but its own content decides
    // whether it is damaged.
    const plat::File file = plat::File::OpenRead(path_);
    const std::int64_t length = file.IsOpen() ? file.Length() : -1;
    const auto unreadable = [&] {
        Log("High scores could not be read from " + path_ + "; using the defaults");
        return HighScoreLoad::Unreadable;
    };
    if (length < 0) return unreadable();
    std::optional<HighScoreTable> read;
    if (length <= kMaxCipherBytes) {  // a longer file holds no table of ours, and is not read at all
        strell::ByteArray cipher(static_cast<std::size_t>(length));
        if (!file.ReadExactlyAt(0, cipher.data(), cipher.size())) return unreadable();
        strell::ByteArray plain;
        crypt_.DecryptByteArray(keyLetter_, cipher, plain);
        if (crypt_.Succeeded() && static_cast<std::int64_t>(plain.size()) <= kMaxPlainBytes) {
            read = ParseHighScores(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
        }
    }
    if (read) {
        // Entries no game could have made are dropped; those below move up and the default fills the end.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < read->size(); ++i) {
            const HighScoreEntry& entry = (*read)[i];
            if (const char* reason = ImpossibleEntry(entry)) {
                Log("High score entry " + std::to_string(i + 1) + " dropped: " + reason);
                continue;
            }
            table[kept++] = entry;
        }
        Log("Read High Scores");
        return HighScoreLoad::Loaded;
    }
    // Never deleted: the player may want it back, and a later save must not be blocked by it.
    const std::string aside = plat::MoveFileAside(path_);
    asidePath_ = aside;
    Log(aside.empty() ? "Damaged high score file could not be set aside: " + path_
                      : "Damaged high score file set aside as " + aside);
    return HighScoreLoad::SetAside;
}

bool HighScoreFile::Save(const HighScoreTable& table) {
    const std::string folder = plat::FolderOf(path_);
    if (!folder.empty() && !plat::MakeFolder(folder)) {
        Log("High scores not saved: no folder " + folder);
        return false;
    }
    // Enciphered in memory: the byte-array cipher writes the same blocks as the file cipher, back to back.
    const std::string text = HighScoresToText(table);
    strell::ByteArray cipher;
    crypt_.EncryptByteArray(keyLetter_, BytesOf(text), 0, cipher);
    if (!crypt_.Succeeded()) {
        Log("High scores not saved: " + crypt_.GetLastOpDesc());
        return false;
    }
    plat::PendingFile out(path_);
    if (!out.IsOpen()) {
        Log("High scores not saved: no temporary file beside " + path_);
        return false;
    }
    if (!out.Out().WriteAt(0, cipher.data(), cipher.size()) || !out.Commit()) {
        Log("High scores not saved: could not replace " + path_);
        return false;
    }
    return true;
}

std::int32_t HighScoreFile::Insert(HighScoreTable& table, std::string_view name, std::string_view rankTitle,
                                   std::int32_t sectors, std::int32_t money) {
    const std::int32_t place = InsertHighScore(table, name, rankTitle, sectors, money);
    if (!Save(table)) Log("High score table kept in memory only");
    return place;
}

}  // namespace vostrel
