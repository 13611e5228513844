// The real vostrel program, headless, end to end: it runs its stages, reaches the title screen, leaves on
// Esc from an input script with exit status 0, and a second run with the same seed and frame step writes
// the same session log; with the mouse it opens each page of the title screen, comes back to the play
// page, starts a game and returns to the title screen; a light game's first sector is announced, and the
// quit box, refused and then confirmed, leads back to the title screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "pylplatform/system/file_lock.h"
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

// Runs the program copied into `gameFolder` with the headless settings; its exit status. `display` stands
// for the default PYL_HEADLESS=1: what the run is told about a display.
int RunHeadless(const TempDir& dir, const std::string& gameFolder, const std::string& script,
                const std::string& display = "PYL_HEADLESS=1", const std::string& arguments = "other ~L") {
    const std::string command = "env " + display + " PYL_RANDOM_SEED=7 PYL_FRAME_MS=20 PYL_INPUT_SCRIPT='" + script +
                                "' XDG_CONFIG_HOME='" + (dir / "config") + "' XDG_DATA_HOME='" + (dir / "data") +
                                "' XDG_STATE_HOME='" + (dir / "state") + "' XDG_CACHE_HOME='" + (dir / "cache") +
                                "' '" + gameFolder + "/vostrel' " + arguments + " 2>'" + (dir / "stderr.txt") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program and the five packs the build made, copied into `game`.
void CopyGame(const std::string& game) {
    game_run::CopyPacks(game);
    fs::copy_file(VOSTREL_PROGRAM, game + "/vostrel");
}

using game_run::kMouseClick;
using game_run::MouseMoves;

// Esc, then Y in the quit box.
const std::string kQuitGame = "press Escape\nwait 2\nrelease Escape\npress Y\nwait 2\nrelease Y\nwait 2\n";

// The lines of the session log about the title screen and sector play, a sector's caption as "Sector".
std::vector<std::string> FlowLines(const std::vector<std::string>& log) {
    std::vector<std::string> seen;
    for (const std::string& line : log) {
        if (line.starts_with("Sector ")) {
            seen.emplace_back("Sector");
        } else if (line.starts_with("Title") || line.starts_with("Help") || line.starts_with("Game") ||
                   line.starts_with("Play state")) {
            seen.push_back(line);
        }
    }
    return seen;
}

TEST(VostrelProgram, ReachesTheTitleScreenAndLeavesOnEscTheSameWayEveryTime) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no game media";
#endif
    TempDir dir;
    const std::string game = dir / "game";
    CopyGame(game);
    const std::string script = dir / "input.txt";
    testing_support::WriteText(script, "# leave the title screen\nwait 30\npress Escape\nwait 5\n");

    ASSERT_EQ(RunHeadless(dir, game, script), 0) << testing_support::ReadText(dir / "stderr.txt");
    const std::vector<std::string> first = UndatedLog(dir / "state/vostrel/data.log");
    for (const char* expected :
         {"Pyl Initialized", "Setup QC & QP", "ResGFX = 1", "ResMusic = 2", "Setup Song Files", "ResSFX = 3",
          "Setup SFX: True", "ResLevels = 4", "Setup Sprite Definitions", "ResFonts = 5", "Setup Textures: True",
          "Setup Fonts: True", "Title screen", "Title screen left"}) {
        EXPECT_TRUE(std::find(first.begin(), first.end(), expected) != first.end()) << expected;
    }
    EXPECT_EQ(testing_support::ReadText(dir / "stderr.txt"), "");

    EXPECT_TRUE(fs::is_empty(dir / "cache/vostrel/temp"));  // the packs' files were cleaned up
    EXPECT_FALSE(fs::exists(game + "/data.log"));           // the program's folder may be read-only

    fs::remove_all(dir / "cache");  // the second run starts from the same state as the first
    ASSERT_EQ(RunHeadless(dir, game, script), 0);
    EXPECT_EQ(UndatedLog(dir / "state/vostrel/data.log"), first);
}

TEST(VostrelProgram, AFailedStartExitsWithAnErrorStatusAndSaysWhy) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no game media";
#endif
    const struct {
        const char* name;
        void (*prepare)(const TempDir& dir, const std::string& game);
        std::string box;  // the message box, which a headless run writes to the error stream
    } cases[] = {
        {"a missing pack", [](const TempDir&, const std::string& game) { fs::remove(game + "/m.dat"); },
         "Cannot Start Game: There was a problem during Resource Setup (#1-Unpack)."},
        {"a cache folder that cannot be written",
         [](const TempDir& dir, const std::string&) { testing_support::WriteText(dir / "cache/vostrel", "file"); },
         "Cannot Start Game: The game cannot write to its cache folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string game = dir / "game";
        CopyGame(game);
        fs::create_directories(dir / "cache");
        c.prepare(dir, game);
        const std::string script = dir / "input.txt";
        testing_support::WriteText(script, "wait 30\npress Escape\nwait 5\n");

        EXPECT_NE(RunHeadless(dir, game, script), 0);
        EXPECT_NE(testing_support::ReadText(dir / "stderr.txt").find(c.box), std::string::npos)
            << testing_support::ReadText(dir / "stderr.txt");
    }
}

TEST(VostrelProgram, ASecondCopyExitsWithAnErrorStatusAndSaysAnotherCopyIsRunning) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no game media";
#endif
    TempDir dir;
    const std::string game = dir / "game";
    CopyGame(game);
    const plat::FileLock firstCopy = plat::FileLock::TryAcquire(dir / "cache/vostrel/temp.lock");
    ASSERT_TRUE(firstCopy.Held());
    const std::string script = dir / "input.txt";
    testing_support::WriteText(script, "wait 30\npress Escape\nwait 5\n");

    EXPECT_NE(RunHeadless(dir, game, script), 0);
    const std::string errors = testing_support::ReadText(dir / "stderr.txt");
    EXPECT_NE(errors.find("Cannot Start Game: Another copy of the game is running."), std::string::npos) << errors;
}

TEST(VostrelProgram, WithoutADisplaySaysOnTheErrorStreamThatItRunsHeadless) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no game media";
#endif
    TempDir dir;
    const std::string game = dir / "game";
    CopyGame(game);
    const std::string script = dir / "input.txt";
    testing_support::WriteText(script, "wait 30\npress Escape\nwait 5\n");

    // SDL's screenless video driver stands for a machine where no display is reachable.
    ASSERT_EQ(RunHeadless(dir, game, script, "-u PYL_HEADLESS -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy"), 0);
    EXPECT_EQ(testing_support::ReadText(dir / "stderr.txt"),
              "Vostrel: no display could be opened; the game runs headless, without a window.\n");
}

// A damaged settings file and a damaged score file are set aside and said so, on the error stream and in
// the session log, also without "~L": the stored names, saved games and scores went with them.
TEST(VostrelProgram, DamagedSettingsAndScoreFilesAreReportedWhereTheyWent) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no game media";
#endif
    TempDir dir;
    const std::string game = dir / "game";
    CopyGame(game);
    fs::create_directories(dir / "config/vostrel");
    fs::create_directories(dir / "data/vostrel");
    testing_support::WriteText(dir / "config/vostrel/vostrel.ini", "[Memory\nNameList=Ann\n");
    testing_support::WriteText(dir / "data/vostrel/h.dat", "not a score table");
    const std::string script = dir / "input.txt";
    testing_support::WriteText(script, "wait 30\npress Escape\nwait 5\n");

    ASSERT_EQ(RunHeadless(dir, game, script, "PYL_HEADLESS=1", ""), 0);
    const std::string errors = testing_support::ReadText(dir / "stderr.txt");
    const std::vector<std::string> log = UndatedLog(dir / "state/vostrel/data.log");
    for (const std::string& file : {dir / "config/vostrel/vostrel.ini", dir / "data/vostrel/h.dat"}) {
        SCOPED_TRACE(file);
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path())) {
            if (entry.path().filename().string().find("_damaged_") != std::string::npos) aside.push_back(entry);
        }
        ASSERT_EQ(aside.size(), 1U);
        const std::string said = file + " was damaged and was set aside as " + aside[0].string();
        EXPECT_NE(errors.find(said), std::string::npos) << errors;
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(said) != std::string::npos;
        })) << "not in the session log";
    }
}

TEST(VostrelProgram, OpensEachTitlePageComesBackAndStartsAGame) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no game media";
#endif
    TempDir dir;
    const std::string game = dir / "game";
    CopyGame(game);  // without the help page
    // The mouse starts at (512, 384) and moves 1.5 pixels per count; the main menu's items lie 60 pixels
    // apart from (625, 330), the play page's "New- 20 Normal Sectors" at (50, 530).
    const std::string script = dir / "input.txt";
    testing_support::WriteText(script, "wait 100\n" + MouseMoves(125, -22) + kMouseClick +  // High Scores (700, 351)
                                           MouseMoves(0, 40) + kMouseClick +                // Credits
                                           MouseMoves(0, 40) + kMouseClick +                // How to Play
                                           MouseMoves(-400, 163) + kMouseClick +            // the help link (100, 715)
                                           MouseMoves(400, -83) + kMouseClick +             // Play (700, 591)
                                           MouseMoves(-420, -27) + kMouseClick +            // a normal game (70, 550)
                                           "wait 120\n" + kQuitGame + "wait 100\npress Escape\nwait 5\n");

    ASSERT_EQ(RunHeadless(dir, game, script), 0) << testing_support::ReadText(dir / "stderr.txt");
    EXPECT_EQ(testing_support::ReadText(dir / "stderr.txt"), "");
    const std::vector<std::string> log = UndatedLog(dir / "state/vostrel/data.log");
    const std::vector<std::string> expected = {
        "Title screen",
        "Title page: Play",
        "Title page: High Scores",
        "Title page: Credits",
        "Title page: How to Play",
        "Help page not found: " + fs::canonical(game).string() + "/help/help.htm",
        "Title page: Play",
        "Title choice: New- 20 Normal Sectors",
        "Title screen left",
        "Game: normal",
        "Sector",
        "Play state: ESCAPE",
        "Game quit",
        "Game left",
        "Title screen",
        "Title page: Play",
        "Title screen left"};
    EXPECT_EQ(FlowLines(log), expected);
}

TEST(VostrelProgram, AnnouncesALightGamesFirstSectorAndQuitsThroughTheQuitBox) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no game media";
#endif
    TempDir dir;
    const std::string game = dir / "game";
    CopyGame(game);
    // From (512, 384) to "New- 10 Light Sectors" at (50, 470) on the play page; in the game the first
    // sector's panel waits for a mouse button while Esc opens the quit box, N closes it and Y quits.
    const std::string script = dir / "input.txt";
    testing_support::WriteText(script, "wait 100\n" + MouseMoves(-295, 71) + kMouseClick + "wait 120\n" +
                                           "press Escape\nwait 2\nrelease Escape\npress N\nwait 2\nrelease N\n"
                                           "wait 5\n" +
                                           kQuitGame + "wait 100\npress Escape\nwait 5\n");

    ASSERT_EQ(RunHeadless(dir, game, script), 0) << testing_support::ReadText(dir / "stderr.txt");
    EXPECT_EQ(testing_support::ReadText(dir / "stderr.txt"), "");
    const std::vector<std::string> expected = {"Title screen",
                                               "Title page: Play",
                                               "Title choice: New- 10 Light Sectors",
                                               "Title screen left",
                                               "Game: light",
                                               "Sector",
                                               "Play state: ESCAPE",
                                               "Play state: PreLevel",
                                               "Play state: ESCAPE",
                                               "Game quit",
                                               "Game left",
                                               "Title screen",
                                               "Title page: Play",
                                               "Title screen left"};
    EXPECT_EQ(FlowLines(UndatedLog(dir / "state/vostrel/data.log")), expected);
}

}  // namespace
