// The input script file's text format: frames, waits, every action, key names, comments, and the first bad
// line refusing the whole text.
#include "pylplatform/input/input_script_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"
#include "temp_dir.h"

namespace {

using plat::ScriptAction;
using Kind = plat::ScriptAction::Kind;

// Compares the kind and both operands, so an action with a swapped or lost argument fails just as
// a wrong kind does.
bool Same(const ScriptAction& a, const ScriptAction& b) {
    return a.What == b.What && a.A == b.A && a.B == b.B;
}

TEST(InputScriptFile, ReadsFramesWaitsAndEveryAction) {
    // Blank and comment lines make no frame, a wait makes that many empty ones, and any other line
    // makes one. Here that gives frames 0 and 1 from the wait, 2 from the press and release, 3
    // from the dash, 4 from the five actions and 5 from the last line.
    const plat::InputScriptText read = plat::ParseInputScript(
        "# start\n"
        "\n"
        "wait 2\n"
        "press Esc ; release enter   # two actions in one frame\r\n"
        "-\n"
        "move 5 -3; wheel -120; button-down 1; button-up 4; focus 0\n"
        "press PadEnter;press a\n");
    ASSERT_EQ(read.Error, "");
    // The count is asserted, not just expected, because the indexing below would run past the end
    // of a shorter list.
    ASSERT_EQ(read.Frames.size(), 6U);
    EXPECT_TRUE(read.Frames[0].empty());
    EXPECT_TRUE(read.Frames[1].empty());
    ASSERT_EQ(read.Frames[2].size(), 2U);
    EXPECT_TRUE(Same(read.Frames[2][0], ScriptAction::Press(plat::kKeyEscape)));
    // Passes only if the key name matches in lower case and both the trailing comment and the
    // carriage return are dropped.
    EXPECT_TRUE(Same(read.Frames[2][1], ScriptAction::Release(plat::kKeyEnter)));
    EXPECT_TRUE(read.Frames[3].empty());
    ASSERT_EQ(read.Frames[4].size(), 5U);
    EXPECT_TRUE(Same(read.Frames[4][0], ScriptAction::MoveMouse(5, -3)));
    EXPECT_TRUE(Same(read.Frames[4][1], ScriptAction::TurnWheel(-120)));
    EXPECT_TRUE(Same(read.Frames[4][2], ScriptAction::PressButton(1)));
    // Button 4 is accepted here, while 5 is refused in the bad-line cases below, which pins the
    // upper bound from both sides.
    EXPECT_TRUE(Same(read.Frames[4][3], ScriptAction::ReleaseButton(4)));
    EXPECT_TRUE(Same(read.Frames[4][4], ScriptAction::Focus(false)));
    ASSERT_EQ(read.Frames[5].size(), 2U);
    EXPECT_TRUE(Same(read.Frames[5][0], ScriptAction::Press(plat::kKeyPadEnter)));
    EXPECT_TRUE(Same(read.Frames[5][1], ScriptAction::Press(plat::kKeyA)));
}

// Lookup ignores case, takes a digit as the name of its key and gives -1 for an unknown name. A
// longer word that merely begins with a key's name, such as Spacebar, does not match.
TEST(InputScriptFile, KeyNamesAreTheKeyCodeNames) {
    const struct {
        const char* name;
        int code;
    } cases[] = {{"Escape", plat::kKeyEscape},
                 {"ESC", plat::kKeyEscape},
                 {"1", plat::kKey1},
                 {"0", plat::kKey0},
                 {"f12", plat::kKeyF12},
                 {"Up", plat::kKeyUp},
                 {"LeftShift", plat::kKeyLeftShift},
                 {"Space", plat::kKeySpace},
                 {"Spacebar", -1},
                 {"", -1},
                 {"CodeCount", -1}};
    for (const auto& c : cases) EXPECT_EQ(plat::KeyCodeByName(c.name), c.code) << c.name;
}

TEST(InputScriptFile, TheFirstBadLineRefusesTheWholeText) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"press Escape\npress Nokey\n", "line 2: press Nokey"},
        {"move 1\n", "line 1: move 1"},
        {"button-down 5\n", "line 1: button-down 5"},
        {"focus 2\n", "line 1: focus 2"},
        {"wait -1\n", "line 1: wait -1"},
        {"wait 99999999999\n", "line 1: wait 99999999999"},
        {"wait 5184000\npress A\n", "line 2: more than 5184000 frames"},
        {"wait 5184001\n", "line 1: more than 5184000 frames"},
        {"press Escape;\n", "line 1: press Escape;"},
        {"jump\n", "line 1: jump"},
    };
    for (const auto& c : cases) {
        const plat::InputScriptText read = plat::ParseInputScript(c.text);
        EXPECT_EQ(read.Error, c.error) << c.text;
        EXPECT_TRUE(read.Frames.empty()) << c.text;
    }
}

TEST(InputScriptFile, AMissingFileIsAnErrorWithoutFrames) {
    testing_support::TempDir dir;
    EXPECT_NE(plat::ReadInputScriptFile(dir / "none.txt").Error, "");
    testing_support::WriteText(dir / "script.txt", "wait 3\npress Space\n");
    // Three empty frames from the wait plus one for the press.
    EXPECT_EQ(plat::ReadInputScriptFile(dir / "script.txt").Frames.size(), 4U);
}

TEST(InputScriptFile, AFileLongerThanTheCapIsRefusedWhole) {
    testing_support::TempDir dir;
    const std::string path = dir / "script.txt";
    const std::int64_t cap = plat::kMaxScriptFileBytes;
    // One frame, then a comment that pads the file to its length: only the length can make it wrong.
    const std::string head = "press A\n#";
    const struct {
        std::int64_t length;
        bool reads;
    } cases[] = {{cap, true}, {cap + 1, false}};
    for (const auto& c : cases) {
        // The head is 9 bytes long, so cap - 9 filler characters bring the file to exactly the
        // wanted length.
        testing_support::WriteText(path, head + std::string(static_cast<std::size_t>(c.length) - head.size(), 'x'));
        const plat::InputScriptText read = plat::ReadInputScriptFile(path);
        EXPECT_EQ(read.Error, c.reads ? "" : path + ": more than 16777216 bytes") << c.length;
        EXPECT_EQ(read.Frames.size(), c.reads ? 1U : 0U) << c.length;
    }
    // A sparse file far above the cap: refused for its length, not for the zero bytes after the cap.
    testing_support::WriteText(path, "press A\n");
    // Growing a file this way fills the new part with zero bytes, here up to 16 times the cap.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(cap) * 16);
    const plat::InputScriptText huge = plat::ReadInputScriptFile(path);
    // The match needs the path and the message to fit together in 200 characters; a longer
    // temporary path would fail it.
    EXPECT_EQ(huge.Error.substr(0, 200), path + ": more than 16777216 bytes");  // a wrong one can be huge
    EXPECT_TRUE(huge.Frames.empty());
}

// Reading the setting again starts the process's script over from the named file, dropping what an earlier
// run left in it; without a file named, the script stays as the program made it.
TEST(InputScriptFile, ReadingTheSettingAgainStartsTheScriptOverFromItsFile) {
    testing_support::TempDir dir;
    const std::string twoFrames = dir / "two.txt";
    testing_support::WriteText(twoFrames, "press B\n-\n");
    const char* saved = std::getenv("PYL_INPUT_SCRIPT");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv or
    // unsetenv changes the variable.
    const std::optional<std::string> restore = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    const struct {
        std::optional<std::string> setting;
        bool startsOver;
        std::size_t frames;
    } cases[] = {
        {std::nullopt, false, 1},
        {"", false, 1},
        {twoFrames, true, 2},
        {dir / "missing.txt", true, 0},  // a file that does not read: over, without frames
    };
    plat::ScriptInput& script = plat::InputScript();
    for (const auto& c : cases) {
        // Every case begins with the same leftovers: key A held, one fault set and one frame
        // queued. Each of the three checks below then looks at one of them, so a partial reset is
        // caught.
        script.Reset();
        script.Press(plat::kKeyA);
        script.Fail(plat::kSysInput, plat::InputOp::Create, plat::kInputErrGeneric);
        script.QueueFrame({});
        if (c.setting) {
            setenv("PYL_INPUT_SCRIPT", c.setting->c_str(), 1);
        } else {
            unsetenv("PYL_INPUT_SCRIPT");
        }
        plat::ReadInputScriptSetting();
        const std::string name = c.setting.value_or("(unset)");
        // One frame means the queued leftover survived; two or none means the file's own frames
        // replaced it.
        EXPECT_EQ(script.QueuedFrames(), c.frames) << name;
        EXPECT_EQ(script.Keys()[plat::kKeyA] != 0, !c.startsOver) << name;
        EXPECT_EQ(script.Fault(plat::kSysInput, plat::InputOp::Create),
                  c.startsOver ? plat::kInputOk : plat::kInputErrGeneric)
            << name;
    }
    // The script and the environment are shared by the whole process, so both are put back for the
    // tests that run afterwards.
    script.Reset();
    if (restore) {
        setenv("PYL_INPUT_SCRIPT", restore->c_str(), 1);
    } else {
        unsetenv("PYL_INPUT_SCRIPT");
    }
}

}  // namespace
