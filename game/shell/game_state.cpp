// The game's module state: its objects' lifetimes and the log line through the engine.
#include "shell/game_state.h"

#include <iostream>

#include "pylengine/pylarn_engine.h"
#include "pylplatform/system/files.h"
#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"

namespace vostrel {

GameState::GameState() = default;
GameState::~GameState() = default;

void GameState::Log(std::string_view line) const {
    if (Engine) Engine->Log(line, false);
}

void GameState::Report(std::string_view line) {
    std::cerr << "Vostrel: " << line << '\n';
    if (Engine) {
        WriteReport(line);
    } else {
        PendingReports.emplace_back(line);
    }
}

void GameState::WritePendingReports() {
    if (!Engine) return;
    for (const std::string& line : PendingReports) WriteReport(line);
    PendingReports.clear();
}

void GameState::WriteReport(std::string_view line) {
    // Written with the log switched on for the line. Without "~L" the log holds this run's reports only:
    // the first one starts it afresh.
    const bool on = Engine->LogState();
    if (!on && !Paths.StateFolder.empty()) static_cast<void>(plat::MakeFolder(Paths.StateFolder));
    Engine->LogState(true);
    Engine->Log(line, !on && !reportWritten_);
    Engine->LogState(on);
    reportWritten_ = true;
}

}  // namespace vostrel
