// The high-score table (ten entries, best first) and its enciphered file: the plain text form, inserting a
// result, and loading and saving through the crypt library's file cipher.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/log_sink.h"

namespace strell {
class StrellCrypt;
}

namespace vostrel {

inline constexpr std::size_t kHighScoreCount = 10;

struct HighScoreEntry {
    std::string Name = "<nobody>";
    std::string RankCode = "N5";  // the first two characters of the rank title reached
    std::int32_t Sectors = 0;
    std::int32_t Score = 0;

    bool operator==(const HighScoreEntry&) const = default;
};

using HighScoreTable = std::array<HighScoreEntry, kHighScoreCount>;

// Ten lines, each `"name","code",sectors,score` and CR LF. Quotes and control characters in a text field
// are left out, so every table writes a text that reads back.
std::string HighScoresToText(const HighScoreTable& table);
// The table of such a text: exactly ten entries (blank lines after them are allowed), each of two quoted
// or plain text fields and two 32-bit whole numbers, blanks around fields ignored; nullopt otherwise.
std::optional<HighScoreTable> ParseHighScores(std::string_view text);

// Enters a result below every entry with a score of at least `money`: returns its place (1 to 10), the
// former tenth entry dropping out, or -1 when it does not enter.
std::int32_t InsertHighScore(HighScoreTable& table, std::string_view name, std::string_view rankTitle,
                             std::int32_t sectors, std::int32_t money);

enum class HighScoreLoad {
    NoFile,     // no score file: the defaults
    Loaded,     // read from the file
    SetAside,   // the file was damaged: renamed aside with the date in its name; the defaults
    Unreadable  // the file could not be read (a fault of the system, not of its content): the defaults, the file kept
};

// The score file "h.dat", enciphered with one key letter. The file is read and written whole and deciphered
// and enciphered in memory: its plain text never reaches the disk, and no temporary folder is needed.
class HighScoreFile {
public:
    HighScoreFile(strell::StrellCrypt& crypt, std::string path, std::string keyLetter, LogSink log);

    const std::string& Path() const { return path_; }
    // Where the last Load set a damaged file aside; "" when it set none aside (or could not).
    const std::string& AsidePath() const { return asidePath_; }

    // Fills `table`; never fails the start-up: a missing, unreadable or damaged file leaves the defaults. Only a
    // file whose content does not decipher to a table, or that is far too long to hold one, is set aside.
    HighScoreLoad Load(HighScoreTable& table);
    // Enciphers the table and writes it to a temporary file beside the score file, renamed over the old one
    // once complete (keeping its mode). On failure the old file stays and false is returned.
    [[nodiscard]] bool Save(const HighScoreTable& table);
    // InsertHighScore, then Save (also when the result did not enter). Returns the place or -1.
    std::int32_t Insert(HighScoreTable& table, std::string_view name, std::string_view rankTitle, std::int32_t sectors,
                        std::int32_t money);

private:
    void Log(std::string_view line) const;

    strell::StrellCrypt& crypt_;
    std::string path_;
    std::string keyLetter_;
    LogSink log_;
    std::string asidePath_;
};

}  // namespace vostrel
