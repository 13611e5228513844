// The input area's contract with the window layer: the window's SDL event pump passes every event it takes
// from SDL's queue to FeedSdlInputEvent, so no key, button, movement or focus change is lost to the input
// devices. The SDL input backend keeps its own state from these events and needs nothing else from the pump.
// Internal to pylplatform (not installed, not exported); headers under an area's internal/ folder are what
// that area offers the other areas of the library.
#pragma once

#include <SDL.h>

namespace plat {

void FeedSdlInputEvent(const SDL_Event& event);

}  // namespace plat
