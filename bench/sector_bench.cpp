// sector_bench: the time of one whole game frame at a sector's busiest, headless at 1024x768. After the three
// resource stages over the real packs, a heavy game is set up at the sector whose recipe holds gems of every
// colour, with the shield held full; the introduction is played through as a player would (a click closes
// the info panel), the craft walks the sector while the gems attack until 90 enemy shots fly or 3000 frames
// have passed (by the game's own rules this sector holds some 45 at its busiest, most of them resting mines),
// then each timed frame is a full RunGameFrame (input, backdrop, map, play, sprites, explosions, HUD and
// present). A fixed seed and a manual clock moving 16 ms a frame make every run play the same.
// Prints "sector frame_ms=N", the median frame.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/sector_actors.h"
#include "actors/sector_state.h"
#include "game_bench.h"
#include "play/run_game.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_pfx.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/system/clock.h"
#include "shell/engine_startup.h"
#include "shell/main_flow.h"
#include "shell/resource_stages.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kFrameMs = 16;
// Sector 10 of a heavy game holds gems of all six colours.
constexpr std::int32_t kSuccessesBeforeSector = 9;
// Cheat code 4 keeps the shield full, so the craft outlives any attack.
constexpr std::size_t kShieldCheat = 4;
constexpr std::int32_t kBusyShots = 90;
constexpr std::uint32_t kSeed = 3;
constexpr int kWarmUpLimit = 3000;
constexpr int kTimedFrames = 600;
// The walking keys (W, A, S, D) and the frames each is held.
constexpr std::array<int, 4> kWalkKeys = {17, 30, 31, 32};
constexpr int kStepFrames = 40;

// The enemy shots on, by kind (ID1 0 to 6) and in all (entry 7).
std::array<std::int32_t, 8> EnemyShotsByKind(vostrel::GameState& state) {
    pyl::Sprite& sprite = state.Engine->Sprite();
    std::array<std::int32_t, 8> counts{};
    for (std::int32_t i = vostrel::kEnemyShotFirst + 1; i <= vostrel::kEnemyShotLast; ++i) {
        if (!sprite.Enabled(i)) continue;
        ++counts[static_cast<std::size_t>(std::clamp(sprite.ID1(i), 0, 6))];
        ++counts[7];
    }
    return counts;
}

std::int32_t EnemyShotsFlying(vostrel::GameState& state) {
    pyl::Sprite& sprite = state.Engine->Sprite();
    std::int32_t count = 0;
    for (std::int32_t i = vostrel::kEnemyShotFirst + 1; i <= vostrel::kEnemyShotLast; ++i) {
        if (sprite.Enabled(i)) ++count;
    }
    return count;
}

void Frame(vostrel::GameState& state, plat::ManualClock& clock) {
    clock.Advance(kFrameMs);
    vostrel::RunGameFrame(state);
}

bool InPlay(const vostrel::GameState& state) {
    return state.Play.State == vostrel::PlayStateId::InPlay && !state.Play.LeaveGame;
}

// The introduction of the first sector: the info panel sees the button up once, then a click closes it, and
// the fades run until play begins.
bool PlayIntroduction(vostrel::GameState& state, plat::ManualClock& clock) {
    Frame(state, clock);
    Frame(state, clock);
    plat::InputScript().PressButton(1);
    Frame(state, clock);
    plat::InputScript().ReleaseButton(1);
    for (int i = 0; i < 2000 && !InPlay(state) && !state.Play.LeaveGame; ++i) Frame(state, clock);
    return InPlay(state);
}

}  // namespace

int main() {
    setenv("PYL_HEADLESS", "1", 0);
    const fs::path scratch = game_bench::MakeScratch("sector_bench");
    const std::string packFolder = game_bench::PackFolder("sector_bench", scratch);
    if (packFolder.empty()) {
        fs::remove_all(scratch);
        return 1;
    }
    const bool builtPacks = packFolder == VOSTREL_PROGRAM_FOLDER;

    plat::ManualClock clock(1000);
    plat::InputScript().Reset();
    int status = 0;
    {
        vostrel::GameState state;
        game_bench::PointAt(state, packFolder, scratch);
        vostrel::InitEngineObject(state);
        const bool ready = vostrel::InitDisplayDevice(state, 1024, 768, 16, 10, 512) &&
                           vostrel::SetupResourcesUnpack(state) && vostrel::SetupResourcesLevels(state) &&
                           vostrel::SetupResourcesGraphics(state);
        if (!ready) {
            std::fprintf(stderr, "sector_bench: the start-up failed\n");
            status = 1;
        } else {
            state.PlayerName = "Bench";
            state.LevelType = 3;
            state.PracticeMode = false;
            state.ContinueGame = false;
            state.CheatCodes[kShieldCheat - 1] = true;
            // A fixed seed: the same map order and the same attacks in every run.
            vostrel::SeedGame(state, kSeed);
            vostrel::SetUpGame(state);
            state.Successes = kSuccessesBeforeSector;
            if (!PlayIntroduction(state, clock)) {
                std::fprintf(stderr, "sector_bench: play did not begin (%s/%s)\n",
                             std::string(vostrel::PlayStateName(state.Play.State)).c_str(),
                             std::string(vostrel::SubStateName(state.Play.SubState)).c_str());
                status = 1;
            }
        }
        if (status == 0) {
            int warmUp = 0;
            // The craft walks the sector a cell or two at a time in a fixed pattern of directions, drawing
            // the gems of every corner into the attack.
            std::uint32_t walk = 12345U;
            int held = 0;
            while (warmUp < kWarmUpLimit && InPlay(state) && EnemyShotsFlying(state) < kBusyShots) {
                if (warmUp % kStepFrames == 0) {
                    if (held != 0) plat::InputScript().Release(held);
                    walk = walk * 1103515245U + 12345U;
                    held = kWalkKeys[(walk >> 16) % kWalkKeys.size()];
                    plat::InputScript().Press(held);
                }
                Frame(state, clock);
                ++warmUp;
            }
            if (held != 0) plat::InputScript().Release(held);
            Frame(state, clock);
            const std::array<std::int32_t, 8> atStart = EnemyShotsByKind(state);
            std::vector<double> times;
            times.reserve(kTimedFrames);
            std::int64_t shotFrames = 0;
            for (int i = 0; i < kTimedFrames && InPlay(state); ++i) {
                clock.Advance(kFrameMs);
                const auto start = std::chrono::steady_clock::now();
                vostrel::RunGameFrame(state);
                const auto end = std::chrono::steady_clock::now();
                times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
                shotFrames += EnemyShotsFlying(state);
            }
            if (times.size() < static_cast<std::size_t>(kTimedFrames)) {
                std::fprintf(stderr, "sector_bench: play ended during the timed frames (%s)\n",
                             std::string(vostrel::PlayStateName(state.Play.State)).c_str());
                status = 1;
            } else {
                std::sort(times.begin(), times.end());
                std::printf("packs: %s\n", builtPacks ? "made by the build" : "small stand-ins");
                std::printf(
                    "warm-up frames: %d; enemy shots at the start: %d (pellets %d, mines %d, FlatLiners %d, "
                    "stalkers %d, seekers %d), %.1f on average over the timed frames\n",
                    warmUp, atStart[7], atStart[vostrel::kShotGemPellet], atStart[vostrel::kShotSliderMine],
                    atStart[vostrel::kShotFlatLiner], atStart[vostrel::kShotStalker], atStart[vostrel::kShotSeeker],
                    static_cast<double>(shotFrames) / static_cast<double>(times.size()));
                std::printf("sector frame_ms=%.3f\n", times[times.size() / 2]);
            }
            vostrel::CloseGame(state);
        }
        vostrel::ShutDownEngine(state);
        vostrel::SaveSettingsAndReleasePacks(state);
    }
    plat::InputScript().Reset();
    fs::remove_all(scratch);
    return status;
}
