// Input state in the engine context: the last polled keyboard, mouse, cursor and game-pad state.
#pragma once

namespace pyl {

struct InputState {};

}  // namespace pyl
