// The start-up options window without its drawing: the player-name key filter, the name list, the volume
// choices, the start-up code words, and Play, which stores the settings and applies the codes. The window
// (options_window.h) and the tests drive this model; it never draws.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/game_names.h"
#include "shell/settings.h"

namespace vostrel {

// The start-up code words, in code order (code n sets flag n - 1); `Penalty` is the money penalty that sector
// play applies, shown after the word in the codes message, "" when the code costs nothing.
struct CodeWord {
    std::string_view Word;
    std::string_view Penalty;
};
inline constexpr std::size_t kCodeWordCount = kCheatCodeCount;
inline constexpr std::array<CodeWord, kCodeWordCount> kCodeWords = {{
    {"plonar", "(-15%)"},
    {"fremil", "(-10%)"},
    {"vuzo", "(-5%)"},
    {"trabe", "(-45%)"},
    {"mirul", "(-25%)"},
    {"quopa", ""},
    {"lanvesk", "(-15%)"},
    {"pivrute", ""},
    {"zemborix", "(-30%)"},
    {"hunto", "(-25%)"},
    {"kaspelo", "(-15%)"},
    {"woltrinv", "(-20%)"},
    {"derquil", ""},
    {"fasmoth", "(-45%)"},
}};
// The two maintenance words: the first makes the stored name list just the current name, the second clears
// the high scores after asking.
inline constexpr std::string_view kResetNamesWord = "brevask";
inline constexpr std::string_view kClearScoresWord = "tulpigan";

// Flag i is CheatCode(i + 1)Active.
using CheatFlags = std::array<bool, kCodeWordCount>;

// The name box's key filter: Backspace (8) always passes; any other character passes only when it is a
// letter A to Z (either case), a digit, "_" or "-" and the box holds fewer than 10 characters.
bool AcceptNameKey(char32_t key, std::size_t currentLength);
// `text` with every character the key filter would refuse left out, cut to the longest whole name: what a
// pasted or picked text becomes in the name box.
std::string FilterNameText(std::string_view text);

// Lower-cases the code text and keeps only blanks and the letters a to z.
std::string NormaliseCodes(std::string_view text);

struct StartupCodes {
    CheatFlags Flags{};
    std::string Message;  // "Codes: " and the label of each code word given, in order; "" when none
    bool ResetNames = false;
    bool ClearScores = false;
};
StartupCodes ParseStartupCodes(std::string_view text);

enum class ScoreClearing {
    NotAsked,  // the clearing word was not given
    Declined,  // the player answered No
    NoFile,    // Yes, but there was no score file
    Cleared,   // the score file was moved to its dated name
    Failed     // the score file could not be moved: it is still there
};

// Moves the score file to "h_" + the local time as YYYYMMDDHHNNSS + ".dat" beside it (a free name: "_1",
// "_2", ... is added before ".dat" when that name is taken), so the old bytes stay and the game starts from
// the default table. `datedPath` receives the new name on success.
ScoreClearing ClearHighScoreFile(const std::string& scoreFile, const std::tm& localTime, std::string& datedPath);

// What the window needs from the game's start-up.
struct OptionsInput {
    plat::SettingsStore& Store;  // loaded; Play writes the levels and names to it and saves it
    std::string HighScoreFile;   // the score file the clearing word moves aside
};

enum class OptionsChoice { Play, Exit };

// What the window gives back to the start-up.
struct OptionsOutcome {
    OptionsChoice Choice = OptionsChoice::Play;
    std::string PlayerName;  // "" when the window was closed without Play
    std::int32_t MusicLevel = kVolumeFull;
    std::int32_t SfxLevel = kVolumeFull;
    CheatFlags CheatCodes{};
    std::string CodesMessage;
    ScoreClearing Scores = ScoreClearing::NotAsked;
    std::string DatedScoreFile;  // where the cleared scores went
    bool SettingsSaved = false;  // Play wrote the settings file
    // Set when the score file could not be cleared: the start-up ends the program with this message
    // (Choice is then Exit).
    std::string Error;
};

class OptionsModel {
public:
    // Reads the levels and the stored names (names failing the whole-name rule are left out).
    explicit OptionsModel(const OptionsInput& input);

    const std::vector<std::string>& StoredNames() const { return names_; }
    const std::string& NameText() const { return nameText_; }
    // Replaces the name box's text, filtered as typed characters are.
    void SetNameText(std::string_view text);
    // A key typed into the name box; false when the filter refused it.
    bool TypeNameKey(char32_t key);
    bool CanPlay() const;

    std::int32_t MusicLevel() const { return music_; }
    std::int32_t SfxLevel() const { return sfx_; }
    void SetMusicLevel(std::int32_t level);
    void SetSfxLevel(std::int32_t level);

    const std::string& CodeText() const { return codeText_; }
    void SetCodeText(std::string_view text) { codeText_ = text; }

    // Play: stores the levels, the name list and the last name, applies the codes and saves the store.
    // `confirmClearScores` is asked only when the clearing word is given. Refused (Exit with an error)
    // when CanPlay is false.
    OptionsOutcome Play(const std::function<bool()>& confirmClearScores);
    // The window was closed without Play or Exit: start-up goes on with no name, the stored levels, nothing
    // stored and no codes.
    OptionsOutcome Closed() const;
    static OptionsOutcome Exit();

private:
    // Drops the oldest names until the list fits the settings store's line.
    void KeepNameListWithinTheStoredLine();

    const OptionsInput& input_;
    std::vector<std::string> names_;
    std::string nameListText_;
    std::string nameText_;
    std::int32_t music_ = kVolumeFull;
    std::int32_t sfx_ = kVolumeFull;
    std::int32_t storedMusic_ = kVolumeFull;
    std::int32_t storedSfx_ = kVolumeFull;
    std::string codeText_;
};

}  // namespace vostrel
