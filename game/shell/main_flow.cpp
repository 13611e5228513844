// The program's life: start-up in order, the main loop, the shut-down order, and the program as a whole.
#include "shell/main_flow.h"

#include <exception>

#include "maps/map_file_check.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylplatform/window/window.h"
#include "shell/browser.h"
#include "shell/engine_startup.h"
#include "shell/front_end.h"
#include "shell/resource_stages.h"
#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"

namespace vostrel {

namespace {

// A settings file that could not be used is said aloud: the stored names and saved games went with it.
void ReportSettingsLoad(GameState& state, plat::SettingsLoad load) {
    const std::string& path = state.Settings->FilePath();
    if (load == plat::SettingsLoad::Damaged) {
        const std::string& aside = state.Settings->AsidePath();
        // The engine does not exist yet when RunVostrel gets here, so Report prints the line at
        // once and queues it for the log until the InitEngineObject step.
        state.Report("The settings file " + path + " was damaged" +
                     (aside.empty() ? std::string(" and could not be set aside") : " and was set aside as " + aside) +
                     "; the game starts with the default settings.");
    } else if (load == plat::SettingsLoad::Unreadable) {
        state.Report("The settings file " + path +
                     " could not be read; the game starts with the default settings and leaves the file as it is.");
    }
}

}  // namespace

// The steps hold the state by reference, so it must outlive them.
MainSteps RealSteps(GameState& state) {
    MainSteps steps;
    steps.InitEngineObject = [&state] {
        InitEngineObject(state);
        // The true starts the log afresh, so the pending reports have to come after this line or
        // they would be lost from it.
        state.Engine->Log("Pyl Initialized", true);
        state.WritePendingReports();
    };
    steps.InitDisplayDevice = [&state] { return InitDisplayDevice(state, 1024, 768, 16, 10, 512); };
    steps.SetupResourcesUnpack = [&state] { return SetupResourcesUnpack(state); };
    steps.ShowEngineLogo = [&state] { return ShowEngineLogo(state); };
    steps.SetupResourcesLevels = [&state] { return SetupResourcesLevels(state); };
    // Pack and GfxPackId are read when the splash starts, not when the steps are built, so values
    // set by earlier steps count.
    steps.ShowTitleSplash = [&state] {
        return ShowTitleSplash(state, state.Pack->GetFilePath(state.GfxPackId, "zuv_title"));
    };
    steps.SetupResourcesGraphics = [&state] { return SetupResourcesGraphics(state); };
    steps.RunTitleMenus = [&state] { RunTitleMenus(state); };
    steps.RunGame = [&state] { RunGame(state); };
    steps.ShutDownEngine = [&state] { ShutDownEngine(state); };
    steps.SaveSettingsAndReleasePacks = [&state] { SaveSettingsAndReleasePacks(state); };
    return steps;
}

void RunMainLoop(GameState& state, const std::function<void()>& runTitleMenus, const std::function<void()>& runGame) {
    do {
        runTitleMenus();
        if (state.StartGame) {
            runGame();
        } else {
            // After an orderly game KeepRunning is still true; without this reset, leaving the
            // menus with no game chosen would only open them again.
            state.KeepRunning = false;
        }
    } while (state.KeepRunning);
}

bool RunMainFlow(GameState& state, const MainSteps& steps) {
    steps.InitEngineObject();
    bool quit = false;
    // Wraps the two splashes only, so that a false from them counts as the player's wish to quit,
    // while a false from any other step counts as a failure.
    const auto goOn = [&quit](bool splashRanToItsEnd) {
        quit = !splashRanToItsEnd;
        return splashRanToItsEnd;
    };
    // The chain stops at the first false. If the engine logo answers false, quit becomes true, the
    // levels, title and graphics steps are skipped, and the function still returns true, which
    // RunVostrel turns into exit code 0. If the display fails, quit stays false and the exit code
    // is 1.
    const bool started = steps.InitDisplayDevice() && steps.SetupResourcesUnpack() && goOn(steps.ShowEngineLogo()) &&
                         steps.SetupResourcesLevels() && goOn(steps.ShowTitleSplash()) &&
                         steps.SetupResourcesGraphics();
    if (started) RunMainLoop(state, steps.RunTitleMenus, steps.RunGame);
    // Reached after a failed or abandoned start-up too, so the shut-down steps must cope with a
    // state that is only partly set up.
    steps.ShutDownEngine();
    plat::PumpWindowEvents();
    steps.SaveSettingsAndReleasePacks();
    return started || quit;
}

void SaveSettingsAndReleasePacks(GameState& state) {
    if (state.Settings && StoreVolumeLevels(*state.Settings, state.Volumes) && !state.Settings->Save()) {
        state.Log("The settings could not be saved.");
    }
    if (state.Pack) {
        for (std::int32_t* id :
             {&state.GfxPackId, &state.SfxPackId, &state.FontPackId, &state.LevelPackId, &state.MusicPackId}) {
            // Only 0, never registered, is skipped; an id of -1 is passed on as well.
            if (*id != 0) state.Pack->CleanUpPackFile(*id);
        }
    }
    // The pack goes before the crypt object, the same order in which GameState's destructor would
    // release them.
    state.Pack.reset();
    state.Crypt.reset();
}

int RunVostrel(const std::vector<std::string>& arguments, const std::string& programFolder,
               const OptionsStep& runOptions) {
    // Declared outside the try block, so the state still exists while a handler shows its message
    // box.
    GameState state;
    try {
        state.LogSwitch = LogSwitchRequested(arguments);
        state.AppPath = programFolder.ends_with('/') ? programFolder : programFolder + "/";
        state.Paths = GamePaths::FromEnvironment(programFolder);
        state.Settings = std::make_unique<plat::SettingsStore>(state.Paths.SettingsFile());
        ReportSettingsLoad(state, state.Settings->Load());
        state.ShowBox = plat::ShowMessageBox;

        Browser browser([&state](std::string_view line) { state.Log(line); });
        browser.FindDefaultBrowser();
        state.BrowserExe = browser.BrowserExe();

        // Engine is looked up at each call, so the check can be set up before the engine exists,
        // but must not be called until InitEngineObject has created it.
        state.CheckMap = [&state](const std::string& path) { return SectorMapFilePasses(state.Engine->Map(), path); };

        // A false here ends the program with exit code 0 before any step of the main flow, so
        // neither the shut-down nor the saving of settings there takes place.
        if (!runOptions(state)) return 0;
        return RunMainFlow(state, RealSteps(state)) ? 0 : 1;
    } catch (const std::exception& error) {
        plat::ShowMessageBox(kGameTitle, std::string("The game stopped after an unexpected error: ") + error.what());
    } catch (...) {
        plat::ShowMessageBox(kGameTitle, "The game stopped after an unexpected error.");
    }
    return 1;
}

}  // namespace vostrel
