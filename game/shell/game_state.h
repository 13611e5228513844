// The game's module state: the one set of values shared by the start-up, the resource stages, the title
// screen and sector play, and the objects the program holds for its whole run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/sector_state.h"
#include "play/play_state.h"
#include "pylplatform/system/file_lock.h"
#include "pylplatform/system/settings_store.h"
#include "pylplatform/window/window.h"
#include "shell/continue_memory.h"
#include "shell/game_paths.h"
#include "shell/high_scores.h"
#include "shell/music_tracks.h"
#include "shell/settings.h"

namespace pyl {
class PylarnEngine;
}
namespace strell {
class StrellCrypt;
class StrellPack;
}  // namespace strell

namespace vostrel {

// Shows a modal message box (information icon, OK button) and returns when it is closed.
using MessageBoxFn = std::function<void(std::string_view title, std::string_view text)>;
// True when the map file at the path may be played.
using MapCheckFn = std::function<bool(const std::string& path)>;

// The running game's counters (RunCounters) are the first part of the module state.
struct GameState : RunCounters {
    GameState();
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    std::unique_ptr<pyl::PylarnEngine> Engine;
    std::unique_ptr<plat::GameWindow> Window;  // the game window "Vostrel"
    std::int32_t ScreenWidth = 0;
    std::int32_t ScreenHeight = 0;
    bool LogSwitch = false;  // "~L" on the command line

    std::unique_ptr<strell::StrellCrypt> Crypt;
    std::unique_ptr<strell::StrellPack> Pack;
    std::int32_t GfxPackId = 0;  // 0 never registered, -1 failed or cleaned up, 1 or more registered
    std::int32_t MusicPackId = 0;
    std::int32_t SfxPackId = 0;
    std::int32_t LevelPackId = 0;
    std::int32_t FontPackId = 0;

    MusicTracks Tracks;    // TrackPaths, TrackTitles, CurTrack, PrevTrack
    VolumeLevels Volumes;  // MusicVolLevel, SfxVolLevel
    HighScoreTable HighScores;
    ContinueMemory Continue;
    std::array<std::string, kRankCount> RankTitles;

    std::string PlayerName;
    std::string CodesMessage;
    std::array<bool, kCheatCodeCount> CheatCodes{};
    bool PracticeMode = false;
    bool ContinueGame = false;
    bool StartGame = false;
    bool KeepRunning = false;
    bool MusicHold = false;
    bool FpsLock = false;
    std::string AppPath;  // the program folder, ending with "/"
    std::string BrowserExe;

    // The sector under play: craft, counters, recipes, strobes, clock and random source.
    SectorState Sector;
    // The running game's play state and the values its frames share.
    PlayState Play;

    // Where things are kept, the settings store and the media work folder's lock.
    GamePaths Paths;
    std::unique_ptr<plat::SettingsStore> Settings;
    plat::FileLock MediaLock;
    MessageBoxFn ShowBox;  // the platform's message box unless a test replaces it
    MapCheckFn CheckMap;   // the map validator; a map must at least be an ordinary file
    // Tests watch a running game: called at the end of every game frame.
    std::function<void(GameState&)> FrameHook;

    // The session log line through the engine (nothing before the engine exists).
    void Log(std::string_view line) const;
    // A fault of the player's own files that must not pass unseen (a damaged settings or score file set
    // aside): said on standard error at once, and written to the session log even without "~L" (before the
    // engine exists it waits in PendingReports until WritePendingReports).
    void Report(std::string_view line);
    void WritePendingReports();
    std::vector<std::string> PendingReports;

private:
    void WriteReport(std::string_view line);
    bool reportWritten_ = false;
};

}  // namespace vostrel
