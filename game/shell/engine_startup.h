// Engine and display start-up, the engine logo, the title splash and the engine shut-down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/game_state.h"

namespace vostrel {

inline constexpr const char* kGameTitle = "Vostrel";

// True when an argument of the command line contains "~L" (exact letters, upper-case L).
bool LogSwitchRequested(const std::vector<std::string>& arguments);

// Creates the engine, sets its log switch, its log folder (the state folder, made when the log is on) and
// its path (the program folder), and seeds its random numbers.
void InitEngineObject(GameState& state);
// Opens the game window and the display; refuses a device whose textures cannot be minTextureSize big.
// Shows its message box and answers false on failure. A window that falls back to a headless run without
// PYL_HEADLESS asking for one says so on the error stream.
bool InitDisplayDevice(GameState& state, std::int32_t width, std::int32_t height, std::int32_t colorDepth,
                       std::int32_t textureSlots, std::int32_t minTextureSize);
// The engine's logo splash. False when the player asked to quit while it ran (a closed window, SIGINT or
// SIGTERM): the splash ended early and the start-up goes no further.
bool ShowEngineLogo(GameState& state);
// Fades the two halves of the title picture in (2 s), holds them (1 s) and fades them out (2 s), handling
// the window's events every frame. False when the player asked to quit: the splash ends with that frame.
bool ShowTitleSplash(GameState& state, const std::string& titlePath);
// Terminates the engine and closes the game window.
void ShutDownEngine(GameState& state);

}  // namespace vostrel
