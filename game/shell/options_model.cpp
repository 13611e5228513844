// The start-up options window's model: key filter, name list, volume choices, code words and Play.
#include "shell/options_model.h"

#include <algorithm>
#include <cstdio>

#include "pylplatform/system/files.h"

namespace vostrel {

namespace {

// Turns what is typed or picked in the start-up window into a player name, two volume levels and a
// set of code flags. Typed keys and whole texts pass the same key filter, so both obey one rule.
// The model reads the settings store once, when it is built; after that its setters change only
// its own fields, and Play alone writes to the store. Play adds the name to the list before it
// applies the codes, and saves last.
constexpr char32_t kBackspace = 8;

// Strips blanks only, not tabs. The result is a view into `text`, so the characters behind it must
// outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsNameCharacter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-';
}

// A stored level: "0", "1" or "2" selects that level; anything else (also "") selects Full.
std::int32_t LevelFromStore(std::string_view text) {
    if (text == "0") return 0;
    if (text == "1") return 1;
    return kVolumeFull;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        if (!joined.empty()) joined += '|';
        joined += name;
    }
    return joined;
}

}  // namespace

bool AcceptNameKey(char32_t key, std::size_t currentLength) {
    // Backspace passes before the length check, otherwise a full box could not be shortened.
    if (key == kBackspace) return true;
    return IsNameCharacter(key) && currentLength < kMaxPlayerNameLength;
}

std::string FilterNameText(std::string_view text) {
    std::string name;
    for (const char c : text) {
        // Bytes of a multi-byte UTF-8 character are all above 127, so the whole character is refused.
        if (AcceptNameKey(static_cast<unsigned char>(c), name.size()) && c != kBackspace) name += c;
    }
    return name;
}

std::string NormaliseCodes(std::string_view text) {
    std::string normal;
    for (const char c : text) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // A dropped character does not split a word: "vuzo2" becomes "vuzo", but two words with
        // only a tab between them run together.
        if (lower == ' ' || (lower >= 'a' && lower <= 'z')) normal += lower;
    }
    return normal;
}

StartupCodes ParseStartupCodes(std::string_view text) {
    StartupCodes codes;
    const std::string normal = NormaliseCodes(Trimmed(text));
    std::size_t start = 0;
    while (start < normal.size()) {
        std::size_t end = normal.find(' ', start);
        if (end == std::string::npos) end = normal.size();
        const std::string_view word = std::string_view(normal).substr(start, end - start);
        // For "vuzo  hunto" the first word ends at 4 and the search resumes at 5, where the second
        // blank gives an empty word that matches nothing. After the last word `start` passes the
        // size, which ends the loop.
        start = end + 1;
        if (word == kResetNamesWord) {
            codes.ResetNames = true;
            continue;
        }
        if (word == kClearScoresWord) {
            codes.ClearScores = true;
            continue;
        }
        for (std::size_t i = 0; i < kCodeWords.size(); ++i) {
            if (word != kCodeWords[i].Word) continue;
            codes.Flags[i] = true;
            // The prefix comes only with the first word found: "vuzo hunto" gives "Codes:
            // vuzo(-5%) hunto(-25%)".
            codes.Message += codes.Message.empty() ? "Codes: " : " ";
            codes.Message += kCodeWords[i].Word;
            codes.Message += kCodeWords[i].Penalty;
        }
    }
    return codes;
}

ScoreClearing ClearHighScoreFile(const std::string& scoreFile, const std::tm& localTime, std::string& datedPath) {
    if (!plat::IsRegularFile(scoreFile)) return ScoreClearing::NoFile;
    // Fourteen digits and the closing null take 15 of the 16 bytes; strftime returns 0 if the text
    // does not fit.
    char stamp[16] = {};
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &localTime) == 0) return ScoreClearing::Failed;
    const std::string folder = plat::FolderOf(scoreFile);
    const std::string base = (folder.empty() ? std::string() : folder + "/") + "h_" + stamp;
    std::string target = base + ".dat";
    // Never overwrite an earlier copy: a second clearing in the same second gets a numbered name.
    for (int n = 1; plat::IsRegularFile(target) || plat::IsFolder(target); ++n) {
        if (n > 999) return ScoreClearing::Failed;
        target = base + "_" + std::to_string(n) + ".dat";
    }
    // A rename keeps the very bytes under the dated name and removes the score file in one step, so there is
    // no moment with the scores gone and no copy made.
    if (!plat::RenameFile(scoreFile, target)) return ScoreClearing::Failed;
    datedPath = target;
    return ScoreClearing::Cleared;
}

// The model keeps a reference to `input`, not a copy, so the caller's object must outlive it.
OptionsModel::OptionsModel(const OptionsInput& input) : input_(input) {
    const plat::SettingsStore& store = input.Store;
    music_ = LevelFromStore(store.Get(kSectionUserSettings, kKeyMusicVol));
    sfx_ = LevelFromStore(store.Get(kSectionUserSettings, kKeySfxVol));
    // Kept apart from the levels the setters change, so that Closed can still return what was
    // read.
    storedMusic_ = music_;
    storedSfx_ = sfx_;
    auto stored = ReadStoredNames(store);
    names_ = std::move(stored.Names);
    nameListText_ = JoinNames(names_);
    nameText_ = std::move(stored.LastName);
}

void OptionsModel::SetNameText(std::string_view text) {
    nameText_ = FilterNameText(text);
}

bool OptionsModel::TypeNameKey(char32_t key) {
    if (!AcceptNameKey(key, nameText_.size())) return false;
    if (key == kBackspace) {
        if (!nameText_.empty()) nameText_.pop_back();
    } else {
        // The filter lets only ASCII through to here, so the narrowing loses nothing.
        nameText_ += static_cast<char>(key);
    }
    return true;
}

bool OptionsModel::CanPlay() const {
    // The constructor takes the last name from the store without the key filter, so blanks are
    // trimmed here as well as in Play.
    return IsValidPlayerName(Trimmed(nameText_));
}

void OptionsModel::SetMusicLevel(std::int32_t level) {
    music_ = std::clamp(level, kVolumeOff, kVolumeFull);
}

void OptionsModel::SetSfxLevel(std::int32_t level) {
    sfx_ = std::clamp(level, kVolumeOff, kVolumeFull);
}

void OptionsModel::KeepNameListWithinTheStoredLine() {
    // The newest name is at the end and at most ten characters long, so it always fits.
    const std::size_t room = plat::SettingsStore::kMaxLineLength - kKeyNameList.size() - 1;
    while (nameListText_.size() > room) {
        const std::size_t bar = nameListText_.find('|');
        // A single name stays even if it is too long. Without this exit npos + 1 would wrap to 0,
        // nothing would be erased and the loop would not end.
        if (bar == std::string::npos) break;
        // Removes the first name with its bar: "ann|bob|cy" becomes "bob|cy".
        nameListText_.erase(0, bar + 1);
    }
}

OptionsOutcome OptionsModel::Play(const std::function<bool()>& confirmClearScores) {
    OptionsOutcome outcome;
    if (!CanPlay()) {
        outcome.Choice = OptionsChoice::Exit;
        outcome.Error = "A player name of 1 to 10 letters, digits, \"_\" or \"-\" is needed to play.";
        return outcome;
    }
    plat::SettingsStore& store = input_.Store;
    bool stored = store.Set(kSectionUserSettings, kKeyMusicVol, std::to_string(music_));
    // Set comes before `&& stored`, so this level is written even when the one before failed; the
    // name writes below follow the same pattern.
    stored = store.Set(kSectionUserSettings, kKeySfxVol, std::to_string(sfx_)) && stored;

    outcome.PlayerName = std::string(Trimmed(nameText_));
    outcome.MusicLevel = music_;
    outcome.SfxLevel = sfx_;
    // An empty list takes the name without a bar, which would otherwise leave an empty first
    // entry.
    if (Trimmed(nameListText_).empty()) {
        nameListText_ = outcome.PlayerName;
    } else if (nameListText_.find(outcome.PlayerName) == std::string::npos) {
        // A name found anywhere in the list, also inside a longer name, counts as stored.
        nameListText_ += "|" + outcome.PlayerName;
    }

    const StartupCodes codes = ParseStartupCodes(codeText_);
    if (codes.ResetNames) nameListText_ = outcome.PlayerName;
    KeepNameListWithinTheStoredLine();
    if (codes.ClearScores) {
        // Stands when the player says No and also when no question function is passed, as in a run
        // without a display; calling an empty std::function would throw.
        outcome.Scores = ScoreClearing::Declined;
        if (confirmClearScores && confirmClearScores()) {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            outcome.Scores = ClearHighScoreFile(input_.HighScoreFile, local, outcome.DatedScoreFile);
        }
        if (outcome.Scores == ScoreClearing::Failed) {
            outcome.Choice = OptionsChoice::Exit;
            outcome.Error = "The high scores could not be cleared: " + input_.HighScoreFile + " could not be moved.";
            // Returns before the names are set and before Save, although the levels have already
            // been set in the store object.
            return outcome;
        }
    }
    outcome.CheatCodes = codes.Flags;
    outcome.CodesMessage = codes.Message;

    stored = store.Set(kSectionMemory, kKeyNameList, nameListText_) && stored;
    stored = store.Set(kSectionMemory, kKeyLastName, outcome.PlayerName) && stored;
    // Save runs even after a failed Set, but the result is true only when each Set and the Save
    // succeeded.
    outcome.SettingsSaved = store.Save() && stored;
    return outcome;
}

OptionsOutcome OptionsModel::Closed() const {
    OptionsOutcome outcome;
    // Choice keeps its default, Play, so the start-up continues, and level changes made in the
    // window are dropped.
    outcome.MusicLevel = storedMusic_;
    outcome.SfxLevel = storedSfx_;
    return outcome;
}

OptionsOutcome OptionsModel::Exit() {
    OptionsOutcome outcome;
    outcome.Choice = OptionsChoice::Exit;
    return outcome;
}

}  // namespace vostrel
