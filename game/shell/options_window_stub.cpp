// Stand-in for the options window until it is written: plays at once with the stored settings (the last
// player's name, or "Player" when none is stored).
#include "shell/options_window_stub.h"

#include "shell/settings.h"

namespace vostrel {

bool RunOptionsWindowStep(GameState& state) {
    const StoredNames names = state.Settings ? ReadStoredNames(*state.Settings) : StoredNames{};
    state.PlayerName = names.LastName.empty() ? "Player" : names.LastName;
    return true;
}

}  // namespace vostrel
