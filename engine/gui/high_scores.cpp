// HighScores: the ranked score table of one object, its score file writer and its reader.
#include "pylengine/high_scores.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "gui/gui_state.h"
#include "pylengine/numeric.h"
#include "pylplatform/system/files.h"

namespace pyl {

namespace {

// Check and SetHighScore lower a larger score to this value before using it.
constexpr std::int32_t kMaxScore = 9999999;
// Counted in chars, so bytes; SetHighScore cuts a longer name and leaves the data texts at full
// length.
constexpr std::size_t kMaxNameLength = 20;
constexpr std::int32_t kErrPastEnd = 62;       // input past end of file
constexpr std::int32_t kErrTypeMismatch = 13;  // a value of the wrong form
constexpr std::int32_t kErrFileAccess = 75;    // path or file access error
const char* const kSource = "HighScores";

// Splits the file into lines at LF, dropping the CR before it; a last line without an end counts too.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // Each call hands out one line and moves past its LF. For "a\r\nb" the first call returns "a"
    // and sets pos_ to 3, the second returns "b" and sets it to 5, one past the size, and the
    // third throws. An LF at the very end therefore does not yield an extra empty line.
    std::string_view Next() {
        if (pos_ >= text_.size()) throw EngineError(kSource, kErrPastEnd, "Input past end of file");
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

private:
    // A view only: the text given to the constructor must outlive the reader and the lines it
    // returns.
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The line without the blanks (spaces and tabs) around its value.
std::string_view Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// Takes what stands between the outer quotes, so blanks inside them survive the trimming. The size
// check keeps a lone quote from passing as both the opening and the closing one, and keeps front()
// and back() off an empty line.
std::string Quoted(std::string_view whole) {
    const std::string_view line = Trimmed(whole);
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
        throw EngineError(kSource, kErrTypeMismatch, "Type mismatch");
    }
    return std::string(line.substr(1, line.size() - 2));
}

// The number must fill the whole trimmed line: "12a" stops before the end and "9999999999" does
// not fit 32 bits, so both raise the type mismatch. A leading minus is accepted, a leading plus is
// not.
std::int32_t Number(std::string_view whole) {
    const std::string_view line = Trimmed(whole);
    std::int32_t value = 0;
    const char* const end = line.data() + line.size();
    const auto [ptr, ec] = std::from_chars(line.data(), end, value);
    if (line.empty() || ec != std::errc() || ptr != end) throw EngineError(kSource, kErrTypeMismatch, "Type mismatch");
    return value;
}

// A text that the file form can hold: a double quote would end the value and a line end would split it.
std::string Safe(std::string_view text) {
    std::string out(text);
    // Characters are replaced one for one, so the length stays the same, but the change is
    // permanent: A"B is saved, and later loaded, as A'B.
    for (char& c : out) {
        if (c == '"') c = '\'';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

std::string ScorePath(const EngineSettings& settings, const HighScoreTable& table) {
    // Joined as they are: no separator is put between the folder and the file name.
    return settings.Path + table.FileName;
}

// Entry `index` (1 to the count), or null for a number outside the table.
template <typename Entries>
auto* Entry(Entries& entries, std::int32_t index) {
    const bool inside = index >= 1 && index <= static_cast<std::int32_t>(entries.size());
    return inside ? &entries[static_cast<std::size_t>(index) - 1] : nullptr;
}

}  // namespace

void ReadScoreFile(std::string_view text, std::vector<HighScoreEntry>& entries) {
    LineReader lines(text);
    // The table's size decides how much is read: lines beyond its last entry are ignored, and an
    // empty table reads nothing.
    for (HighScoreEntry& entry : entries) {
        HighScoreEntry read;
        read.Name = Quoted(lines.Next());
        read.Score = Number(lines.Next());
        read.DataString1 = Quoted(lines.Next());
        read.DataString2 = Quoted(lines.Next());
        entry = std::move(read);
    }
}

std::string WriteScoreFile(const std::vector<HighScoreEntry>& entries) {
    std::string out;
    for (const HighScoreEntry& entry : entries) {
        // The order of name, score and two data texts must match the order in which ReadScoreFile
        // takes its lines.
        out += '"' + Safe(entry.Name) + "\"\r\n";
        out += std::to_string(entry.Score) + "\r\n";
        out += '"' + Safe(entry.DataString1) + "\"\r\n";
        out += '"' + Safe(entry.DataString2) + "\"\r\n";
    }
    return out;
}

HighScores::HighScores() : table_(std::make_unique<HighScoreTable>()) {}
// Defined here because destroying the unique_ptr needs the complete HighScoreTable, which
// gui_state.h supplies.
HighScores::~HighScores() = default;

// Inserts a score and returns its number from 1, or 0 when it beats no entry. With 300, 200, 100 a
// new 250 returns 2 and leaves 300, 250, 200. The name is a placeholder that the caller can
// replace through SetHighScore with the returned number.
std::int32_t HighScores::Check(std::int32_t newScore) {
    const std::int32_t s = std::min(newScore, kMaxScore);
    std::vector<HighScoreEntry>& entries = table_->Entries;
    std::size_t place = entries.size();
    // Running from the last entry to the first leaves `place` at the topmost entry beaten. The
    // comparison is strict, so a tie ranks below the score already there.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (s > entries[i].Score) place = i;
    }
    // Also catches an empty table, for which size() - 1 below would wrap around.
    if (place == entries.size()) return 0;
    // The last entry drops out; the place keeps the data texts of the entry that moves down from it.
    for (std::size_t i = entries.size() - 1; i > place; --i) entries[i] = entries[i - 1];
    entries[place].Score = s;
    entries[place].Name = "GUEST";
    return static_cast<std::int32_t>(place) + 1;
}

std::string HighScores::GetName(std::int32_t index) const {
    const HighScoreEntry* e = Entry(table_->Entries, index);
    return e != nullptr ? e->Name : std::string();
}

// A number outside the table gives 0, which a caller cannot tell from an entry whose score is 0.
std::int32_t HighScores::GetScore(std::int32_t index) const {
    const HighScoreEntry* e = Entry(table_->Entries, index);
    return e != nullptr ? e->Score : 0;
}

std::string HighScores::GetDataString2(std::int32_t index) const {
    const HighScoreEntry* e = Entry(table_->Entries, index);
    return e != nullptr ? e->DataString2 : std::string();
}

std::string HighScores::GetDataString1(std::int32_t index) const {
    const HighScoreEntry* e = Entry(table_->Entries, index);
    return e != nullptr ? e->DataString1 : std::string();
}

void HighScores::Init(std::string_view fileNameOnly, std::int32_t totalScores, std::int32_t highestScore) {
    table_->FileName = std::string(fileNameOnly);
    // A negative count is raised to 0 first, as the cast to size_t would turn it into a huge size.
    table_->Entries.assign(static_cast<std::size_t>(std::max(totalScores, 0)), HighScoreEntry{});
    // Without a positive top score the entries stay blank: score 0 and no name.
    if (highestScore <= 0) return;
    if (totalScores <= 0) throw EngineError(kSource, kErrDivisionByZero, "Division by zero");
    // The scores fall by a whole step: 1000 over 3 entries gives a step of 333 and the scores
    // 1000, 667, 334. A step rounded up can run below zero, which the max below stops: 5 over 8
    // entries has step 1 and ends in 0, 0, 0.
    const double step = RoundHalfEven(static_cast<double>(highestScore) / totalScores);
    for (std::size_t i = 0; i < table_->Entries.size(); ++i) {
        const double score = static_cast<double>(highestScore) - static_cast<double>(i) * step;
        table_->Entries[i].Score = static_cast<std::int32_t>(std::max(score, 0.0));
        table_->Entries[i].Name = "GUEST";
    }
}

// Init has to size the table first, since loading only fills entries that exist. A file without
// data returns false unlogged; a failed read or parse is logged and also returns false, with the
// entries read before the error already replaced.
bool HighScores::LoadScores() {
    const CoreContext& core = CoreContext::Current();
    const std::string path = ScorePath(core.Settings, *table_);
    if (!FileHasData(path)) return false;
    try {
        std::string text;
        if (!ReadWholeFile(path, kMaxScoreFileBytes, text))
            throw EngineError(kSource, kErrFileAccess, "Path/File access error");
        ReadScoreFile(text, table_->Entries);
        return true;
    } catch (...) {
        SessionLog(core).WriteErrorBlock(ErrorHeading("LoadScores"), {"Path=" + path}, CurrentErrorDetails());
        return false;
    }
}

// Overwrites the entry in place without sorting again, so keeping the scores in descending order
// is up to the caller.
void HighScores::SetHighScore(std::int32_t index, std::string_view newName, std::int32_t newScore,
                              std::string_view dataString1, std::string_view dataString2) {
    HighScoreEntry* e = Entry(table_->Entries, index);
    if (e == nullptr) return;
    const std::int32_t s = std::min(newScore, kMaxScore);
    // A negative score keeps the old one, so passing -1 changes the texts alone.
    if (s > -1) e->Score = s;
    e->Name = std::string(newName.substr(0, kMaxNameLength));
    e->DataString1 = std::string(dataString1);
    e->DataString2 = std::string(dataString2);
}

bool HighScores::SaveScores() {
    const CoreContext& core = CoreContext::Current();
    const std::string path = ScorePath(core.Settings, *table_);
    try {
        const std::string text = WriteScoreFile(table_->Entries);
        plat::PendingFile file(path);
        // The order matters: Commit is reached only once the file is open and the whole text was
        // written.
        if (!file.IsOpen() || !file.Out().WriteAt(0, text.data(), text.size()) || !file.Commit()) {
            throw EngineError(kSource, kErrFileAccess, "Path/File access error");
        }
        return true;
    } catch (...) {
        SessionLog(core).WriteErrorBlock(ErrorHeading("SaveScores"), {"Path=" + path}, CurrentErrorDetails());
        return false;
    }
}

}  // namespace pyl
