// The engine's ready-made high-score table: a ranked list of entries (name, score, two free texts) kept in
// a plain text file in the engine's folder. Each object holds its own table and file name.
//
// The file holds the entries first to last, four CR LF lines each: the name in double quotes, the score in
// decimal digits, and the two data texts in double quotes. Writing makes the texts safe for that form (a
// double quote becomes a single quote, line ends become blanks), so a saved table always reads back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pylengine/export.h"

namespace pyl {

struct HighScoreTable;

class PYL_API HighScores {
public:
    HighScores();
    ~HighScores();
    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    // The place (1 to TotalScores) that `newScore` (capped at 9999999) reaches, 0 for none. A reached place
    // is opened: the entries below it move down one, the last drops out, and the place gets the score and
    // the name "GUEST" (its data texts stay those of the entry that moved down). A tie does not pass.
    [[nodiscard]] std::int32_t Check(std::int32_t newScore);
    // Fields of entry `index` (1 to TotalScores); a number outside gives an empty text or 0.
    [[nodiscard]] std::string GetName(std::int32_t index) const;
    [[nodiscard]] std::int32_t GetScore(std::int32_t index) const;
    [[nodiscard]] std::string GetDataString2(std::int32_t index) const;
    [[nodiscard]] std::string GetDataString1(std::int32_t index) const;
    // A new table of `totalScores` entries (none below 1) for the file `fileNameOnly` in the engine's path.
    // With `highestScore` above 0 the entries are "GUEST" with scores falling from it by a step of
    // highestScore / totalScores (rounded half to even), never below 0; otherwise all scores are 0. Reads
    // no file. Raises std::runtime_error for `highestScore` above 0 with `totalScores` of 0 or less.
    void Init(std::string_view fileNameOnly, std::int32_t totalScores = 10, std::int32_t highestScore = 0);
    // Reads the table from its file. False without a log line when the file is missing or holds fewer than
    // 2 bytes. On a malformed or short file it logs "Error: (LoadScores)" and answers false; the entries
    // read completely before the error keep their new values, the others keep their old ones.
    [[nodiscard]] bool LoadScores();
    // Writes entry `index`: the score when `newScore` is 0 or more (capped at 9999999), the name cut to 20
    // characters, and both data texts as given. A number outside the table changes nothing.
    void SetHighScore(std::int32_t index, std::string_view newName, std::int32_t newScore = -1,
                      std::string_view dataString1 = "", std::string_view dataString2 = "");
    // Writes the table to a temporary file beside its file and renames it over the old one. On failure it
    // logs "Error: (SaveScores)", answers false and leaves the old file as it was.
    [[nodiscard]] bool SaveScores();

private:
    std::unique_ptr<HighScoreTable> table_;
};

}  // namespace pyl
