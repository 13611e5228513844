// The program's flow with fake steps: start-up order, a failing step going straight to the shut-down (and
// the flow answering that the start failed), a quit request during the logo or the title splash ending the
// start-up as a normal quit, the main loop's passes, and the "~L" switch.
#include "shell/main_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/engine_startup.h"

namespace {

// Fake steps that write their names to a trace; the title screen and the game follow scripted outcomes.
struct FakeRun {
    vostrel::GameState state;
    std::vector<std::string> trace;
    std::vector<bool> titleChoosesGame;  // per title pass: a game was chosen
    std::vector<bool> gameEndsOrderly;   // per game: ended in an orderly way (else the display was lost)
    std::string failingStep;             // a start-up step that answers false (the logo and the splash: quit)

    vostrel::MainSteps Steps() {
        vostrel::MainSteps steps;
        const auto record = [this](const char* name) { return [this, name] { trace.push_back(name); }; };
        const auto check = [this](const char* name) {
            return [this, name] {
                trace.push_back(name);
                return failingStep != name;
            };
        };
        steps.InitEngineObject = record("engine");
        steps.InitDisplayDevice = check("display");
        steps.SetupResourcesUnpack = check("stage1");
        steps.ShowEngineLogo = check("logo");
        steps.SetupResourcesLevels = check("stage2");
        steps.ShowTitleSplash = check("splash");
        steps.SetupResourcesGraphics = check("stage3");
        steps.RunTitleMenus = [this] {
            trace.push_back("title");
            state.StartGame = false;
            const std::size_t pass = TitleRuns() - 1;
            if (pass < titleChoosesGame.size()) state.StartGame = titleChoosesGame[pass];
        };
        steps.RunGame = [this] {
            trace.push_back("game");
            const std::size_t game = GameRuns() - 1;
            state.KeepRunning = game < gameEndsOrderly.size() && gameEndsOrderly[game];
        };
        steps.ShutDownEngine = record("shutdown");
        steps.SaveSettingsAndReleasePacks = record("save");
        return steps;
    }
    std::size_t TitleRuns() const { return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), "title")); }
    std::size_t GameRuns() const { return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), "game")); }
};

const std::vector<std::string> kStartUp = {"engine", "display", "stage1", "logo", "stage2", "splash", "stage3"};

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(MainFlow, MainLoopRunsTitleAndGamesByTheirOutcomes) {
    const struct {
        const char* name;
        std::vector<bool> titleChoosesGame;
        std::vector<bool> gameEndsOrderly;
        std::vector<std::string> loop;
    } cases[] = {
        {"leave at once", {false}, {}, {"title"}},
        {"one game then leave", {true, false}, {true}, {"title", "game", "title"}},
        {"two games then leave", {true, true, false}, {true, true}, {"title", "game", "title", "game", "title"}},
        {"display lost in a game", {true, true}, {false}, {"title", "game"}},
    };
    for (const auto& c : cases) {
        FakeRun run;
        run.titleChoosesGame = c.titleChoosesGame;
        run.gameEndsOrderly = c.gameEndsOrderly;
        EXPECT_TRUE(vostrel::RunMainFlow(run.state, run.Steps())) << c.name;
        EXPECT_EQ(run.trace, Joined(Joined(kStartUp, c.loop), {"shutdown", "save"})) << c.name;
    }
}

TEST(MainFlow, AFailingStartUpStepGoesStraightToTheShutDown) {
    const struct {
        const char* failing;
        std::vector<std::string> trace;
    } cases[] = {
        {"display", {"engine", "display", "shutdown", "save"}},
        {"stage1", {"engine", "display", "stage1", "shutdown", "save"}},
        {"stage2", {"engine", "display", "stage1", "logo", "stage2", "shutdown", "save"}},
        {"stage3", {"engine", "display", "stage1", "logo", "stage2", "splash", "stage3", "shutdown", "save"}},
    };
    for (const auto& c : cases) {
        FakeRun run;
        run.failingStep = c.failing;
        EXPECT_FALSE(vostrel::RunMainFlow(run.state, run.Steps())) << c.failing;  // the program exits with 1
        EXPECT_EQ(run.trace, c.trace) << c.failing;
    }
}

TEST(MainFlow, AQuitDuringTheLogoOrTheSplashStopsTheStartUpAndShutsDownAsANormalQuit) {
    const struct {
        const char* quitIn;
        std::vector<std::string> trace;
    } cases[] = {
        {"logo", {"engine", "display", "stage1", "logo", "shutdown", "save"}},
        {"splash", {"engine", "display", "stage1", "logo", "stage2", "splash", "shutdown", "save"}},
    };
    for (const auto& c : cases) {
        FakeRun run;
        run.failingStep = c.quitIn;
        EXPECT_TRUE(vostrel::RunMainFlow(run.state, run.Steps())) << c.quitIn;  // the program exits with 0
        EXPECT_EQ(run.trace, c.trace) << c.quitIn;
    }
}

TEST(MainFlow, LogSwitchNeedsTheExactTildeAndCapitalL) {
    const struct {
        std::vector<std::string> arguments;
        bool on;
    } cases[] = {
        {{}, false},         {{"~L"}, true},  {{"-x", "file", "~L"}, true}, {{"abc~Ldef"}, true}, {{"~l"}, false},
        {{"~", "L"}, false}, {{"L~"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vostrel::LogSwitchRequested(c.arguments), c.on) << testing::PrintToString(c.arguments);
    }
}

}  // namespace
