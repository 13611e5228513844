// The input script file of headless runs (PYL_INPUT_SCRIPT=FILE): its text format read into queued frames
// of the process's input script.
#include "pylplatform/input/input_script_file.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pylplatform/input/key_codes.h"

namespace plat {

namespace {

// Turns script text into a list of frames, each a list of actions, which the caller queues on a
// ScriptInput. ReadInputScriptFile loads the bytes up to a size cap and passes them to
// ParseInputScript, which cuts them into lines, and the lines into parts at semicolons; ReadAction
// turns each part into one action. Names and verbs match in any letter case. The first failure
// stops the work and comes back as text in Error with no frames, so a script is taken whole or not
// at all.
struct KeyName {
    std::string_view Name;
    int Code;
};

// The key names of the text format: the key-code constants without their "kKey" prefix.
constexpr KeyName kKeyNames[] = {
    {"Escape", kKeyEscape},
    {"1", kKey1},
    {"2", kKey2},
    {"3", kKey3},
    {"4", kKey4},
    {"5", kKey5},
    {"6", kKey6},
    {"7", kKey7},
    {"8", kKey8},
    {"9", kKey9},
    {"0", kKey0},
    {"Minus", kKeyMinus},
    {"Equals", kKeyEquals},
    {"Backspace", kKeyBackspace},
    {"Tab", kKeyTab},
    {"Q", kKeyQ},
    {"W", kKeyW},
    {"E", kKeyE},
    {"R", kKeyR},
    {"T", kKeyT},
    {"Y", kKeyY},
    {"U", kKeyU},
    {"I", kKeyI},
    {"O", kKeyO},
    {"P", kKeyP},
    {"LeftBracket", kKeyLeftBracket},
    {"RightBracket", kKeyRightBracket},
    {"Enter", kKeyEnter},
    {"LeftControl", kKeyLeftControl},
    {"A", kKeyA},
    {"S", kKeyS},
    {"D", kKeyD},
    {"F", kKeyF},
    {"G", kKeyG},
    {"H", kKeyH},
    {"J", kKeyJ},
    {"K", kKeyK},
    {"L", kKeyL},
    {"Semicolon", kKeySemicolon},
    {"Apostrophe", kKeyApostrophe},
    {"Grave", kKeyGrave},
    {"LeftShift", kKeyLeftShift},
    {"Backslash", kKeyBackslash},
    {"Z", kKeyZ},
    {"X", kKeyX},
    {"C", kKeyC},
    {"V", kKeyV},
    {"B", kKeyB},
    {"N", kKeyN},
    {"M", kKeyM},
    {"Comma", kKeyComma},
    {"Period", kKeyPeriod},
    {"Slash", kKeySlash},
    {"RightShift", kKeyRightShift},
    {"PadMultiply", kKeyPadMultiply},
    {"LeftAlt", kKeyLeftAlt},
    {"Space", kKeySpace},
    {"CapsLock", kKeyCapsLock},
    {"F1", kKeyF1},
    {"F2", kKeyF2},
    {"F3", kKeyF3},
    {"F4", kKeyF4},
    {"F5", kKeyF5},
    {"F6", kKeyF6},
    {"F7", kKeyF7},
    {"F8", kKeyF8},
    {"F9", kKeyF9},
    {"F10", kKeyF10},
    {"NumLock", kKeyNumLock},
    {"ScrollLock", kKeyScrollLock},
    {"Pad7", kKeyPad7},
    {"Pad8", kKeyPad8},
    {"Pad9", kKeyPad9},
    {"PadMinus", kKeyPadMinus},
    {"Pad4", kKeyPad4},
    {"Pad5", kKeyPad5},
    {"Pad6", kKeyPad6},
    {"PadPlus", kKeyPadPlus},
    {"Pad1", kKeyPad1},
    {"Pad2", kKeyPad2},
    {"Pad3", kKeyPad3},
    {"Pad0", kKeyPad0},
    {"PadPeriod", kKeyPadPeriod},
    {"NonUsBackslash", kKeyNonUsBackslash},
    {"F11", kKeyF11},
    {"F12", kKeyF12},
    {"F13", kKeyF13},
    {"F14", kKeyF14},
    {"F15", kKeyF15},
    {"Kana", kKeyKana},
    {"Ro", kKeyRo},
    {"Convert", kKeyConvert},
    {"NoConvert", kKeyNoConvert},
    {"Yen", kKeyYen},
    {"PadEquals", kKeyPadEquals},
    {"PadEnter", kKeyPadEnter},
    {"RightControl", kKeyRightControl},
    {"PadDivide", kKeyPadDivide},
    {"PrintScreen", kKeyPrintScreen},
    {"RightAlt", kKeyRightAlt},
    {"Pause", kKeyPause},
    {"Home", kKeyHome},
    {"Up", kKeyUp},
    {"PageUp", kKeyPageUp},
    {"Left", kKeyLeft},
    {"Right", kKeyRight},
    {"End", kKeyEnd},
    {"Down", kKeyDown},
    {"PageDown", kKeyPageDown},
    {"Insert", kKeyInsert},
    {"Delete", kKeyDelete},
    {"LeftWindows", kKeyLeftWindows},
    {"RightWindows", kKeyRightWindows},
    {"Menu", kKeyMenu},
};

// The length test comes first, so "Pad" does not match "Pad1". The casts are needed because
// tolower is undefined for negative char values, which bytes above 127 can be.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool ReadInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* first = text.data();
    // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over: "+5"
    // reads as 5.
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // The whole word has to be used up: "5x" stops at the x and fails, and a number too large for
    // int comes back as an error.
    return error == std::errc{} && end == text.data() + text.size();
}

// This also removes the carriage return of a CRLF line, which is still there because the file is
// read in binary mode.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
    return text;
}

// The words are views into `text` and stay valid only as long as its characters do.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
        const std::size_t start = at;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) == 0) ++at;
        // With trailing spaces the last round finds no word, and the test keeps an empty one from
        // being added.
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// One action ("press Escape", "move 5 -3", ...) appended to `frame`; false when it does not read.
bool ReadAction(std::string_view text, std::vector<ScriptAction>& frame) {
    const std::vector<std::string_view> words = Words(text);
    if (words.empty()) return false;
    const std::string_view verb = words[0];
    int a = 0;
    int b = 0;
    // Each verb also checks its number of words. "press" alone or "press A B" matches no branch
    // and ends at the final false.
    if ((SameName(verb, "press") || SameName(verb, "release")) && words.size() == 2) {
        const int key = KeyCodeByName(words[1]);
        if (key < 0) return false;
        frame.push_back(SameName(verb, "press") ? ScriptAction::Press(key) : ScriptAction::Release(key));
        return true;
    }
    if (SameName(verb, "move") && words.size() == 3 && ReadInt(words[1], a) && ReadInt(words[2], b)) {
        frame.push_back(ScriptAction::MoveMouse(a, b));
        return true;
    }
    if (SameName(verb, "wheel") && words.size() == 2 && ReadInt(words[1], a)) {
        frame.push_back(ScriptAction::TurnWheel(a));
        return true;
    }
    // The range is checked here although ScriptInput checks it as well: there a button 5 would be
    // ignored silently, here the line is reported.
    if ((SameName(verb, "button-down") || SameName(verb, "button-up")) && words.size() == 2 && ReadInt(words[1], a) &&
        a >= 1 && a <= 4) {
        frame.push_back(SameName(verb, "button-down") ? ScriptAction::PressButton(a) : ScriptAction::ReleaseButton(a));
        return true;
    }
    if (SameName(verb, "focus") && words.size() == 2 && ReadInt(words[1], a) && (a == 0 || a == 1)) {
        frame.push_back(ScriptAction::Focus(a == 1));
        return true;
    }
    return false;
}

}  // namespace

// Returns -1 for an unknown name. "1" names the digit key, not key code 1. "Esc" is a second name
// for Escape, tried after the table.
int KeyCodeByName(std::string_view name) {
    for (const KeyName& key : kKeyNames) {
        if (SameName(key.Name, name)) return key.Code;
    }
    if (SameName(name, "Esc")) return kKeyEscape;
    return -1;
}

// Each line that is not blank makes one frame, and "wait N" makes N empty ones. "press A", "wait
// 2", "release A" on three lines give four frames: the press, two without actions, the release.
InputScriptText ParseInputScript(std::string_view text) {
    InputScriptText result;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On a last line without a newline `end` is npos, and substr then takes all that is left.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the file.
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        // The line is trimmed and not empty, so there is at least one word and words[0] exists.
        const std::vector<std::string_view> words = Words(line);
        int count = 0;
        // The test for a negative count protects the cast to size_t below. "wait -1" is then no
        // wait, goes on to ReadAction, which knows no such verb, and is reported as an error.
        const bool isWait = SameName(words[0], "wait") && words.size() == 2 && ReadInt(words[1], count) && count >= 0;
        // A script longer than the cap is refused before it is stored, whatever its lines ask for.
        if ((isWait ? static_cast<std::size_t>(count) : 1U) > kMaxScriptFrames - result.Frames.size()) {
            // With a cap of 10 and 8 frames stored, "wait 2" passes and "wait 3" ends here, as 3 >
            // 2. The subtraction cannot wrap, because this same check keeps the stored count from
            // passing the cap.
            result.Error =
                "line " + std::to_string(lineNumber) + ": more than " + std::to_string(kMaxScriptFrames) + " frames";
            result.Frames.clear();
            return result;
        }
        if (isWait) {
            result.Frames.insert(result.Frames.end(), static_cast<std::size_t>(count), {});
            continue;
        }
        std::vector<ScriptAction> frame;
        bool good = true;
        std::size_t at = 0;
        // The test is <= so that an empty part after a last semicolon is still looked at: "press
        // A;" leaves `at` equal to the line's length, the empty part does not read, and the line
        // fails. Without a further semicolon `at` becomes length + 1 and the loop ends.
        while (good && at <= line.size()) {
            const std::size_t semi = line.find(';', at);
            const std::string_view part = Trim(line.substr(at, semi == std::string_view::npos ? line.npos : semi - at));
            // A lone "-" adds no action, so a line with just that is one empty frame, like "wait
            // 1".
            good = SameName(part, "-") || ReadAction(part, frame);
            at = semi == std::string_view::npos ? line.size() + 1 : semi + 1;
        }
        if (!good) {
            result.Error = "line " + std::to_string(lineNumber) + ": " + std::string(line);
            result.Frames.clear();
            return result;
        }
        result.Frames.push_back(std::move(frame));
    }
    return result;
}

InputScriptText ReadInputScriptFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return InputScriptText{{}, "cannot read " + path};
    // Read in pieces, so that a pipe reads as a file does, and no further than one piece past the cap.
    std::string text;
    std::vector<char> piece(std::size_t{1} << 16);
    while (file && text.size() <= static_cast<std::size_t>(kMaxScriptFileBytes)) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // The last read usually hits the end of the file and puts the stream in a failed state,
        // yet it may have delivered bytes. gcount tells how many, so they are appended before the
        // loop tests the stream.
        text.append(piece.data(), static_cast<std::size_t>(file.gcount()));
    }
    // Only bad() means a read error here; fail() is also set by reaching the end in the middle of
    // a piece.
    if (file.bad()) return InputScriptText{{}, "cannot read " + path};
    if (text.size() > static_cast<std::size_t>(kMaxScriptFileBytes)) {
        return InputScriptText{{}, path + ": more than " + std::to_string(kMaxScriptFileBytes) + " bytes"};
    }
    return ParseInputScript(text);
}

}  // namespace plat
