// Stand-in for the player-shot pass until it is written.
#include "play/sector_play.h"

namespace vostrel {

void UpdatePlayerShots(GameState&) {}

}  // namespace vostrel
