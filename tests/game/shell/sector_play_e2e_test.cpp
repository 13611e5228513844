// The whole program in-process and headless, driven by an input script: a light game's first sector won by
// walking the craft to its four switches, a forced loss and its pause, a light game of ten sectors to the
// game-over screen, and the same seed and script giving the same game frame by frame. A frame hook watches
// the running game and may force a loss.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/sector_actors.h"
#include "actors/sector_state.h"
#include "game_run.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_engine.h"
#include "pylplatform/system/settings_store.h"
#include "sector_script.h"
#include "shell/continue_memory.h"
#include "shell/main_flow.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using vostrel::GameState;

constexpr int kFramesPerCell = 11;  // a step of 40 pixels at 4 pixels a frame, and the frame of arrival
constexpr std::int32_t kSwitchSound = 19;
constexpr std::int32_t kSoundProbe = 4000;  // a play position no play reaches within one frame

// Sets environment variables for its lifetime and restores what was there.
class EnvironmentScope {
public:
    void Set(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

using game_run::CopyPacks;
using game_run::kMouseClick;
using game_run::MouseMoves;
// From the title screen's start to "New- 10 Light Sectors" on the play page, and on into the first
// sector's info panel.
const std::string kStartLightGame = "wait 100\n" + MouseMoves(-295, 71) + kMouseClick + "wait 120\n";
// Closes a sector's info panel and waits out the introduction until the craft is launched.
const std::string kLaunchSector = kMouseClick + "wait 450\n";

sector_script::SectorMap ShippedMap(std::int32_t number) {
    const std::string name = number == 10 ? "mapx.txt" : "map" + std::to_string(number) + ".txt";
    return sector_script::ReadSectorMap(std::string(VOSTREL_MAP_FOLDER) + "/" + name);
}

// What the frame hook saw of one game.
struct Watch {
    std::vector<std::int32_t> MapOrder;
    std::vector<std::int32_t> SectorMaps;    // the map of each sector played, at its launch
    std::vector<std::int32_t> FirstBlocked;  // the first sector's gem and diamond cells at launch, as 100 x + y
    std::int32_t Frames = 0;
    std::int32_t SwitchesTurnedOn = 0;
    std::int32_t SwitchSounds = 0;
    std::vector<std::string> States;  // each new play state in order
    std::int32_t MoneyAtWin = -1;
    std::int32_t BonusAtWin = -1;
    std::int32_t LossPauseStart = -1;  // game clock at the first frame of the pause and of the sector end
    std::int32_t LossPauseEnd = -1;
    std::int32_t Successes = 0;
    std::int32_t Failures = 0;
    std::int32_t Money = 0;
    std::int32_t RankIndex = 0;
    std::int32_t BestStreak = 0;
    std::int32_t ScorePlace = -1;
    std::int32_t MoneyAtGameOver = -1;
    std::int32_t MoneyBeforeGameOver = -1;
    std::string PlacedName;  // the table's entry at the place taken
    std::int32_t PlacedSectors = -1;
    std::int32_t PlacedScore = -1;
    std::vector<std::uint64_t> Hashes;

    // As text and back, to hand it from the game's process to the test's.
    std::string Text() const {
        std::ostringstream out;
        for (const std::int64_t n :
             {std::int64_t{Frames}, std::int64_t{SwitchesTurnedOn}, std::int64_t{SwitchSounds},
              std::int64_t{MoneyAtWin}, std::int64_t{BonusAtWin}, std::int64_t{LossPauseStart},
              std::int64_t{LossPauseEnd}, std::int64_t{Successes}, std::int64_t{Failures}, std::int64_t{Money},
              std::int64_t{RankIndex}, std::int64_t{BestStreak}, std::int64_t{ScorePlace},
              std::int64_t{MoneyAtGameOver}, std::int64_t{MoneyBeforeGameOver}, std::int64_t{PlacedSectors},
              std::int64_t{PlacedScore}})
            out << n << ' ';
        out << "\n" << (PlacedName.empty() ? "-" : PlacedName) << "\n";
        const auto list = [&out](const auto& values) {
            out << values.size();
            for (const auto& v : values) out << ' ' << v;
            out << "\n";
        };
        list(MapOrder);
        list(SectorMaps);
        list(FirstBlocked);
        list(States);
        list(Hashes);
        return out.str();
    }
    static Watch FromText(const std::string& text) {
        Watch w;
        std::istringstream in(text);
        for (std::int32_t* n :
             {&w.Frames, &w.SwitchesTurnedOn, &w.SwitchSounds, &w.MoneyAtWin, &w.BonusAtWin, &w.LossPauseStart,
              &w.LossPauseEnd, &w.Successes, &w.Failures, &w.Money, &w.RankIndex, &w.BestStreak, &w.ScorePlace,
              &w.MoneyAtGameOver, &w.MoneyBeforeGameOver, &w.PlacedSectors, &w.PlacedScore})
            in >> *n;
        in >> w.PlacedName;
        if (w.PlacedName == "-") w.PlacedName.clear();
        const auto list = [&in](auto& values) {
            std::size_t count = 0;
            in >> count;
            values.resize(count);
            for (auto& v : values) in >> v;
        };
        list(w.MapOrder);
        list(w.SectorMaps);
        list(w.FirstBlocked);
        list(w.States);
        list(w.Hashes);
        return w;
    }
};

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 1099511628211ULL;
}

std::uint64_t FloatBits(float value) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The counters, play state, craft and sprites 1 to 199 of this frame.
std::uint64_t StateHash(GameState& state) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::int32_t n : {state.Successes, state.Failures, state.Money, state.RankIndex, state.Streak,
                                 state.BestStreak, state.MapIndex, state.Sector.Shield, state.Sector.SwitchesOn,
                                 state.Sector.SectorBonus, state.Play.CraftCellX, state.Play.CraftCellY})
        hash = Mix(hash, static_cast<std::uint32_t>(n));
    const std::string names = std::string(vostrel::PlayStateName(state.Play.State)) + "/" +
                              std::string(vostrel::SubStateName(state.Play.SubState));
    for (const char c : names) hash = Mix(hash, static_cast<unsigned char>(c));
    pyl::Sprite& sprite = state.Engine->Sprite();
    pyl::SpriteEngine& engines = state.Engine->SpriteEngine();
    for (std::int32_t i = 1; i <= 199; ++i) {
        hash = Mix(hash, sprite.Enabled(i) ? 1U : 0U);
        hash = Mix(hash, FloatBits(sprite.X(i)));
        hash = Mix(hash, FloatBits(sprite.Y(i)));
        hash = Mix(hash, static_cast<std::uint32_t>(engines.GetEngineType(i)));
    }
    return hash;
}

// A game under watch: `force` gives the frames in play (counted per sector from 1) on which the craft is
// lost, by sector number; `holdShield` keeps the shield full on every other frame.
struct Plan {
    std::string Script;
    std::array<bool, vostrel::kCheatCodeCount> Codes{};
    std::map<std::int32_t, std::int32_t> ForceLossAt;
    bool HoldShield = false;
    bool Hash = false;
};

struct GameRun {
    int Status = -1;
    Watch Seen;
};

// One game in this process; the engine's start reads its seed and input script from the environment.
GameRun PlayHere(const std::string& game, const Plan& plan) {
    GameRun run;
    Watch& seen = run.Seen;
    std::int32_t sectorFrames = 0;
    std::int32_t sector = 0;
    std::array<bool, 4> lit{};
    const auto hook = [&](GameState& state) {
        ++seen.Frames;
        if (seen.MapOrder.empty()) seen.MapOrder.assign(state.MapOrder.begin(), state.MapOrder.end());
        const vostrel::PlayStateId now = state.Play.State;
        const std::string nowName(vostrel::PlayStateName(now));
        const bool changed = seen.States.empty() || seen.States.back() != nowName;
        if (changed) seen.States.push_back(nowName);
        pyl::PylarnEngine& engine = *state.Engine;

        // A switch sound played this frame rewound the probe position set at the end of the last frame.
        const bool sounded = engine.Sound().Position(kSwitchSound) < kSoundProbe;
        bool turnedOn = false;
        for (std::size_t s = 0; s < lit.size(); ++s) {
            const bool on = engine.Sprite().Enabled(195 + static_cast<std::int32_t>(s));
            if (on && !lit[s] && now != vostrel::PlayStateId::PreLevel) {
                ++seen.SwitchesTurnedOn;
                turnedOn = true;
            }
            lit[s] = on;
        }
        // A frame that turns a switch on plays the switch sound in it. (A play that ends also rewinds the
        // slot, so the probe cannot tell a new play from an ended one on frames without a new switch.)
        if (sounded && turnedOn) ++seen.SwitchSounds;
        engine.Sound().Position(kSwitchSound, kSoundProbe);

        if (changed && now == vostrel::PlayStateId::PostLevel && state.Sector.SwitchesOn == 4 && seen.MoneyAtWin < 0) {
            seen.MoneyAtWin = state.Money;
            seen.BonusAtWin = state.Sector.SectorBonus;
        }
        if (changed && now == vostrel::PlayStateId::LossPause) seen.LossPauseStart = vostrel::GameTick(state);
        if (changed && now == vostrel::PlayStateId::PostLevel && seen.LossPauseStart >= 0 && seen.LossPauseEnd < 0)
            seen.LossPauseEnd = vostrel::GameTick(state);

        if (changed && now == vostrel::PlayStateId::InPlay) {
            seen.SectorMaps.push_back(state.MapOrder[static_cast<std::size_t>(state.MapIndex - 1)]);
            for (std::int32_t i = vostrel::kGemFirst; i <= vostrel::kDiamondLast && seen.SectorMaps.size() == 1; ++i) {
                if (!engine.Sprite().Enabled(i)) continue;
                const auto x = static_cast<std::int32_t>(engine.Sprite().X(i)) / 40;
                const auto y = static_cast<std::int32_t>(engine.Sprite().Y(i)) / 40;
                seen.FirstBlocked.push_back(100 * x + y);
            }
            ++sector;
            sectorFrames = 0;
        }
        if (now == vostrel::PlayStateId::InPlay) {
            ++sectorFrames;
            const auto force = plan.ForceLossAt.find(sector);
            if (force != plan.ForceLossAt.end() && sectorFrames == force->second) {
                state.Sector.Shield = -1;
            } else if (plan.HoldShield) {
                state.Sector.Shield = 10;
            }
        }
        if (changed && now == vostrel::PlayStateId::GameOver) {
            seen.ScorePlace = state.Play.ScoreRankPosition;
            seen.MoneyAtGameOver = state.Money;
            seen.MoneyBeforeGameOver = seen.Money;
            if (seen.ScorePlace >= 1) {
                const vostrel::HighScoreEntry& entry = state.HighScores[static_cast<std::size_t>(seen.ScorePlace - 1)];
                seen.PlacedName = entry.Name;
                seen.PlacedSectors = entry.Sectors;
                seen.PlacedScore = entry.Score;
            }
        }
        seen.Successes = state.Successes;
        seen.Failures = state.Failures;
        seen.Money = state.Money;
        seen.RankIndex = state.RankIndex;
        seen.BestStreak = state.BestStreak;
        if (plan.Hash) seen.Hashes.push_back(StateHash(state));
    };
    run.Status = vostrel::RunVostrel({"~L"}, game, [&](GameState& state) {
        state.PlayerName = "Tester";
        state.CheatCodes = plan.Codes;
        state.FrameHook = hook;
        return true;
    });
    return run;
}

// A game in a child process forked from this one: every game of a test then starts from the same
// process state (the engine's random sources are seeded by their order of creation in the process).
GameRun PlayGame(const TempDir& dir, const std::string& name, const Plan& plan) {
    const std::string game = dir / (name + "/game");
    CopyPacks(game);
    const std::string script = dir / (name + "/input.txt");
    testing_support::WriteText(script, plan.Script);

    EnvironmentScope env;
    env.Set("PYL_HEADLESS", "1");
    env.Set("PYL_RANDOM_SEED", "7");
    env.Set("PYL_FRAME_MS", "20");
    env.Set("PYL_INPUT_SCRIPT", script);
    for (const char* folder : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        std::string lower = folder;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        env.Set(std::string("XDG_") + folder + "_HOME", dir / (name + "/" + lower));
    }

    const std::string watchFile = dir / (name + "/watch.txt");
    const pid_t child = fork();
    if (child == 0) {
        const GameRun run = PlayHere(game, plan);
        testing_support::WriteText(watchFile, std::to_string(run.Status) + "\n" + run.Seen.Text());
        std::_Exit(0);
    }
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game's process failed";
    GameRun run;
    if (!fs::exists(watchFile)) return run;
    const std::string text = testing_support::ReadText(watchFile);
    const std::size_t line = text.find('\n');
    run.Status = std::stoi(text.substr(0, line));
    run.Seen = Watch::FromText(text.substr(line + 1));
    return run;
}

// The maps of a light game's ten sectors with this seed, in play order, from a short first run: the game
// shuffles its map order once and each sector takes the next map of it.
// `firstBlocked` gets the cells of the first sector's gems and diamonds, which may stand on any floor cell.
std::vector<std::int32_t> LearnMapOrder(const TempDir& dir, std::vector<std::pair<int, int>>* firstBlocked = nullptr) {
    Plan plan;
    plan.Script = kStartLightGame + kLaunchSector + "wait 5\n";
    const GameRun run = PlayGame(dir, "learn", plan);
    std::vector<std::int32_t> maps;
    if (run.Seen.SectorMaps.size() != 1 || run.Seen.MapOrder.size() != 10) return maps;
    if (firstBlocked != nullptr) {
        for (const std::int32_t cell : run.Seen.FirstBlocked) firstBlocked->emplace_back(cell / 100, cell % 100);
    }
    const auto first = std::find(run.Seen.MapOrder.begin(), run.Seen.MapOrder.end(), run.Seen.SectorMaps[0]);
    for (std::size_t i = 0; i < 10; ++i) {
        const auto at = static_cast<std::size_t>(first - run.Seen.MapOrder.begin());
        maps.push_back(run.Seen.MapOrder[(at + i) % 10]);
    }
    return maps;
}

std::string SwitchWalk(std::int32_t map, const std::vector<std::pair<int, int>>& blocked = {},
                       bool throughWalls = false) {
    sector_script::SectorMap sectorMap = ShippedMap(map);
    sectorMap.Blocked = blocked;
    sectorMap.ThroughWalls = throughWalls;
    return sector_script::SwitchRunScript(sectorMap, kFramesPerCell);
}

#ifdef VOSTREL_PACKS_MADE
#define SKIP_WITHOUT_PACKS()
#else
#define SKIP_WITHOUT_PACKS() GTEST_SKIP() << "this build makes no game media"
#endif

// The craft is walked to the four switches of the first sector, the shield held by code 4. A game played
// with a penalised code is never saved, and code 4 has a penalty, so the save stays empty here; the forced
// loss below shows the save written.
TEST(SectorPlayEndToEnd, FourSwitchesWinTheFirstSectorOfALightGame) {
    SKIP_WITHOUT_PACKS();
    TempDir dir;
    std::vector<std::pair<int, int>> blocked;
    const std::vector<std::int32_t> order = LearnMapOrder(dir, &blocked);
    ASSERT_EQ(order.size(), 10U);
    const std::string walk = SwitchWalk(order[0], blocked);
    ASSERT_FALSE(walk.empty()) << "map " << order[0];

    Plan plan;
    plan.Codes[3] = true;  // code 4 holds the shield
    plan.Script = kStartLightGame + kLaunchSector + walk + "wait 300\n";
    const GameRun run = PlayGame(dir, "win", plan);
    const Watch& seen = run.Seen;

    EXPECT_EQ(seen.SwitchesTurnedOn, 4);
    EXPECT_EQ(seen.SwitchSounds, 4);
    ASSERT_TRUE(std::find(seen.States.begin(), seen.States.end(), "PostLevel") != seen.States.end());
    EXPECT_EQ(seen.Successes, 1);
    EXPECT_EQ(seen.Failures, 0);
    EXPECT_GT(seen.BonusAtWin, 0);
    EXPECT_EQ(seen.MoneyAtWin, seen.BonusAtWin);
    EXPECT_EQ(seen.RankIndex, 2);
    // A game played with a penalised code is never saved.
    plat::SettingsStore store(dir / "win/config/vostrel/vostrel.ini");
    static_cast<void>(store.Load());
    EXPECT_EQ(vostrel::LoadContinueMemory(store, "Tester").Text, "");
}

TEST(SectorPlayEndToEnd, AForcedLossPausesJustOverASecondAndIsSaved) {
    SKIP_WITHOUT_PACKS();
    TempDir dir;
    Plan plan;
    plan.Script = kStartLightGame + kLaunchSector + "wait 300\n";
    plan.ForceLossAt[1] = 20;
    const GameRun run = PlayGame(dir, "loss", plan);
    const Watch& seen = run.Seen;

    ASSERT_GE(seen.LossPauseStart, 0);
    ASSERT_GE(seen.LossPauseEnd, 0);
    const std::int32_t pause = seen.LossPauseEnd - seen.LossPauseStart;
    EXPECT_GT(pause, 1000);
    EXPECT_LE(pause, 1040);
    const std::vector<std::string> tail(std::find(seen.States.begin(), seen.States.end(), "InPlay"), seen.States.end());
    ASSERT_GE(tail.size(), 3U);
    EXPECT_EQ(tail[1], "LossPause");
    EXPECT_EQ(tail[2], "PostLevel");
    EXPECT_EQ(seen.Successes, 0);
    EXPECT_EQ(seen.Failures, 1);
    EXPECT_EQ(seen.RankIndex, 1);

    plat::SettingsStore store(dir / "loss/config/vostrel/vostrel.ini");
    static_cast<void>(store.Load());
    const vostrel::ContinueMemory saved = vostrel::LoadContinueMemory(store, "Tester");
    EXPECT_EQ(saved.Failures, 1);
    EXPECT_EQ(saved.Successes, 0);
    EXPECT_EQ(saved.RankIndex, 1);
    EXPECT_EQ(saved.LevelType, 1);
    EXPECT_EQ(saved.MapIndex, 2);
}

// Ten sectors with code 5 on, which lets the craft pass walls and gems (so each walk is planned from the map
// alone) and takes 25% off the score.
TEST(SectorPlayEndToEnd, TenSectorsOfALightGameReachTheGameOverWithBonusPlaceAndPenalty) {
    SKIP_WITHOUT_PACKS();
    TempDir dir;
    const std::vector<std::int32_t> order = LearnMapOrder(dir);
    ASSERT_EQ(order.size(), 10U);

    // Sectors 3 and 7 are lost; the others are won, so the best streak is three.
    Plan plan;
    plan.Codes[4] = true;  // code 5: walls and gems never block, 25% off the score
    plan.HoldShield = true;
    plan.ForceLossAt = {{3, 30}, {7, 30}};
    plan.Script = kStartLightGame;
    for (std::int32_t sector = 1; sector <= 10; ++sector) {
        plan.Script += kLaunchSector;
        if (plan.ForceLossAt.count(sector) != 0) {
            plan.Script += "wait 200\n";
        } else {
            const std::string walk = SwitchWalk(order[static_cast<std::size_t>(sector - 1)], {}, true);
            ASSERT_FALSE(walk.empty()) << "map " << order[static_cast<std::size_t>(sector - 1)];
            plan.Script += walk;
        }
        plan.Script += "wait 300\n";
    }
    plan.Script += "press Space\nwait 5\nrelease Space\nwait 100\n";
    const GameRun run = PlayGame(dir, "ten", plan);
    const Watch& seen = run.Seen;

    EXPECT_EQ(seen.Successes, 8);
    EXPECT_EQ(seen.Failures, 2);
    EXPECT_EQ(seen.BestStreak, 3);
    ASSERT_TRUE(std::find(seen.States.begin(), seen.States.end(), "GameOver") != seen.States.end());
    // The streak bonus (1,000 a sector of the best streak) is paid at the end, and the table takes the
    // money 25% off.
    EXPECT_EQ(seen.MoneyAtGameOver - seen.MoneyBeforeGameOver, 3000);
    EXPECT_EQ(seen.ScorePlace, 1);
    EXPECT_EQ(seen.PlacedName, "Tester");
    EXPECT_EQ(seen.PlacedSectors, 8);
    EXPECT_NEAR(seen.PlacedScore, seen.MoneyAtGameOver * 0.75, 1.0);
    EXPECT_TRUE(fs::is_regular_file(dir / "ten/data/vostrel/h.dat"));
}

TEST(SectorPlayEndToEnd, TheSameSeedAndScriptPlayTheSameGameFrameByFrame) {
    SKIP_WITHOUT_PACKS();
    TempDir dir;
    const std::vector<std::int32_t> order = LearnMapOrder(dir);
    ASSERT_EQ(order.size(), 10U);
    Plan plan;
    plan.Codes[3] = true;
    plan.Hash = true;
    plan.Script = kStartLightGame + kLaunchSector + SwitchWalk(order[0]) + "wait 100\n";
    const GameRun first = PlayGame(dir, "first", plan);
    const GameRun second = PlayGame(dir, "second", plan);
    ASSERT_GT(first.Seen.Hashes.size(), 500U);
    EXPECT_EQ(first.Seen.Hashes, second.Seen.Hashes);
}

}  // namespace
