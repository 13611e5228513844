// The game's module state: its objects' lifetimes and the log line through the engine.
#include "shell/game_state.h"

#include "pylengine/pylarn_engine.h"
#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"

namespace vostrel {

GameState::GameState() = default;
GameState::~GameState() = default;

void GameState::Log(std::string_view line) const {
    if (Engine) Engine->Log(line, false);
}

}  // namespace vostrel
