// The program's life: start-up steps, the main loop between the title screen and sector play, and the
// shut-down order. The steps are passed in, so the flow runs with the real procedures in the program and
// with fakes in tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/game_state.h"

namespace vostrel {

struct MainSteps {
    std::function<void()> InitEngineObject;
    std::function<bool()> InitDisplayDevice;  // 1024 x 768 x 16, 10 texture slots, textures of 512
    std::function<bool()> SetupResourcesUnpack;
    std::function<bool()> ShowEngineLogo;  // false: the player asked to quit during it
    std::function<bool()> SetupResourcesLevels;
    std::function<bool()> ShowTitleSplash;  // with the title picture of the graphics pack; false as the logo
    std::function<bool()> SetupResourcesGraphics;
    std::function<void()> RunTitleMenus;
    std::function<void()> RunGame;
    std::function<void()> ShutDownEngine;
    std::function<void()> SaveSettingsAndReleasePacks;
};

// The real steps over the module state.
MainSteps RealSteps(GameState& state);

// Start-up (each step only after the one before succeeded), the main loop, then the shut-down, which runs
// also after a failed step. False when a start-up step failed. A quit request during the logo or the title
// splash ends the start-up there too, but as a normal quit: the answer is true.
bool RunMainFlow(GameState& state, const MainSteps& steps);

// Title screen, then a game when one was chosen; again while a game ended in an orderly way.
void RunMainLoop(GameState& state, const std::function<void()>& runTitleMenus, const std::function<void()>& runGame);

// Stores the volume levels read at start-up, cleans up every pack whose id is not 0 (graphics, sounds,
// fonts, levels, music), then releases the pack and crypt objects.
void SaveSettingsAndReleasePacks(GameState& state);

// The options window as the start-up runs it: true for Play (the player name, levels and codes set in
// `state`), false for Exit.
using OptionsStep = std::function<bool(GameState& state)>;

// The whole program for a command line (arguments after the program name) in `programFolder`; the exit
// status: 0 after the player left (in the options window or at the title screen), 1 when the start-up
// failed or an unexpected error ended the program. `runOptions` shows the start-up options window.
int RunVostrel(const std::vector<std::string>& arguments, const std::string& programFolder,
               const OptionsStep& runOptions);

}  // namespace vostrel
