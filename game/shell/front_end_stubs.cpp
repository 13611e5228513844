// Stand-in for sector play until it is written: a game ends at once in an orderly way.
#include "shell/front_end.h"

namespace vostrel {

void RunGame(GameState& state) {
    state.KeepRunning = true;
}

}  // namespace vostrel
