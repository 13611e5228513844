// The real vostrel program, headless, end to end: it runs its stages, reaches the title screen, leaves on
// Esc from an input script with exit status 0, and a second run with the same seed and frame step writes
// the same session log.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The session log without the date and time in front of each line.
std::vector<std::string> UndatedLog(const std::string& path) {
    std::istringstream in(testing_support::ReadText(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line.size() > 20 ? line.substr(20) : line);
    }
    return lines;
}

// Runs the program copied into `gameFolder` with the headless settings; its exit status.
int RunHeadless(const TempDir& dir, const std::string& gameFolder, const std::string& script) {
    const std::string command = "env PYL_HEADLESS=1 PYL_RANDOM_SEED=7 PYL_FRAME_MS=20 PYL_INPUT_SCRIPT='" + script +
                                "' XDG_CONFIG_HOME='" + (dir / "config") + "' XDG_DATA_HOME='" + (dir / "data") +
                                "' XDG_STATE_HOME='" + (dir / "state") + "' XDG_CACHE_HOME='" + (dir / "cache") +
                                "' '" + gameFolder + "/vostrel' other ~L 2>'" + (dir / "stderr.txt") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VostrelProgram, ReachesTheTitleScreenAndLeavesOnEscTheSameWayEveryTime) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no game media";
#endif
    TempDir dir;
    const std::string game = dir / "game";
    fs::create_directories(game);
    fs::copy_file(VOSTREL_PROGRAM, game + "/vostrel");
    // The five packs the build made beside the program.
    for (const char* pack : {"g.dat", "m.dat", "s.dat", "l.dat", "f.dat"}) {
        fs::copy_file(fs::path(VOSTREL_PROGRAM).parent_path() / pack, fs::path(game) / pack);
    }
    const std::string script = dir / "input.txt";
    testing_support::WriteText(script, "# leave the title screen\nwait 30\npress Escape\nwait 5\n");

    ASSERT_EQ(RunHeadless(dir, game, script), 0) << testing_support::ReadText(dir / "stderr.txt");
    const std::vector<std::string> first = UndatedLog(game + "/data.log");
    for (const char* expected :
         {"Pyl Initialized", "Setup QC & QP", "ResGFX = 1", "ResMusic = 2", "Setup Song Files", "ResSFX = 3",
          "Setup SFX: True", "ResLevels = 4", "Setup Sprite Definitions", "ResFonts = 5", "Setup Textures: True",
          "Setup Fonts: True", "Title screen", "Title screen left"}) {
        EXPECT_TRUE(std::find(first.begin(), first.end(), expected) != first.end()) << expected;
    }
    EXPECT_EQ(testing_support::ReadText(dir / "stderr.txt"), "");

    EXPECT_TRUE(fs::is_empty(dir / "cache/vostrel/temp"));  // the packs' files were cleaned up

    fs::remove_all(dir / "cache");  // the second run starts from the same state as the first
    ASSERT_EQ(RunHeadless(dir, game, script), 0);
    EXPECT_EQ(UndatedLog(game + "/data.log"), first);
}

}  // namespace
