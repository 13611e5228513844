// The hook through which the window's SDL event pump feeds the input devices. The pump passes every event
// it takes from SDL's queue here, so no key, button, movement or focus change is lost to the input layer.
// The SDL input backend keeps its own state from these events; nothing else is needed from the pump.
#pragma once

#include <SDL.h>

namespace plat {

void FeedSdlInputEvent(const SDL_Event& event);

}  // namespace plat
