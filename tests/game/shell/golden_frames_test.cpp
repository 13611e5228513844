// Golden frames of the whole program in-process and headless: the title splash, the title screen, the first
// sector's info panel, the first frame of play and a game-over panel with penalised codes and a place in the
// high-score table. Each frame is kept as the hashes of its tiles of 64 x 64 pixels and compared with the
// reference in golden_frames.txt. The captured frames are drawn on the reference rasterizer, whose pixels are
// the same on every machine (the vector paths may differ from it by one level). When the art changes on
// purpose, scripts/update_golden_frames.sh writes the references anew.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game_run.h"
#include "maps/map_file_check.h"
#include "pylengine/map.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylplatform/gfx/device.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/gfx/presenter.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/input_script_file.h"
#include "pylplatform/system/settings_store.h"
#include "shell/main_flow.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace gfx = plat::gfx;

constexpr int kGoldenTile = 64;
// The splash holds its picture from 2000 to 3000 ms; the title screen waits 100 frames for its first input.
constexpr int kSplashFrame = 125;
constexpr int kTitleFrame = 90;
constexpr int kInfoPanelFrame = 50;

// The hashes of one frame's tiles, row by row, as eight hex digits each.
struct GoldenFrame {
    int Columns = 0;
    int Rows = 0;
    std::vector<std::uint32_t> Tiles;
    std::vector<std::uint32_t> Pixels;  // the whole frame, kept to be saved when it differs
    int Width = 0;
    int Height = 0;
};

GoldenFrame SummariseFrame(const gfx::FrameView& frame) {
    GoldenFrame golden;
    golden.Width = frame.width;
    golden.Height = frame.height;
    golden.Columns = (frame.width + kGoldenTile - 1) / kGoldenTile;
    golden.Rows = (frame.height + kGoldenTile - 1) / kGoldenTile;
    golden.Tiles.assign(static_cast<std::size_t>(golden.Columns * golden.Rows), 0);
    std::vector<std::uint64_t> hashes(golden.Tiles.size(), 14695981039346656037ULL);
    golden.Pixels.reserve(static_cast<std::size_t>(frame.width * frame.height));
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        for (int x = 0; x < frame.width; ++x) {
            // The colour alone: what the back buffer keeps in the alpha byte is never shown.
            const std::uint32_t colour = row[x] & 0x00FFFFFFU;
            golden.Pixels.push_back(colour | 0xFF000000U);
            std::uint64_t& hash =
                hashes[static_cast<std::size_t>((y / kGoldenTile) * golden.Columns + x / kGoldenTile)];
            hash = (hash ^ colour) * 1099511628211ULL;
        }
    }
    for (std::size_t i = 0; i < hashes.size(); ++i)
        golden.Tiles[i] = static_cast<std::uint32_t>(hashes[i] ^ (hashes[i] >> 32U));
    return golden;
}

// Passes frames on to the window's presenter and summarises the ones asked for, drawing each of them on the
// reference rasterizer.
class GoldenRecorder final : public gfx::Presenter {
public:
    GoldenRecorder(std::shared_ptr<gfx::Device> device, std::shared_ptr<gfx::Presenter> inner)
        : device_(std::move(device)), inner_(std::move(inner)) {}

    void ClientSize(int& width, int& height) const override { inner_->ClientSize(width, height); }
    void Attach(const gfx::PresentParameters& params) override { inner_->Attach(params); }
    gfx::Result Present(const gfx::FrameView& frame) override {
        ++presented_;
        const auto wanted = wanted_.find(presented_);
        if (wanted != wanted_.end()) {
            Frames[wanted->second] = SummariseFrame(frame);
            wanted_.erase(wanted);
        }
        device_->SetRasterPath(wanted_.contains(presented_ + 1) ? gfx::RasterPath::kReference : fastPath_);
        return inner_->Present(frame);
    }

    // Keeps frame `number` (counted from the device's first) as `name`.
    void CaptureAt(int number, const std::string& name) {
        wanted_[number] = name;
        if (number == presented_ + 1) device_->SetRasterPath(gfx::RasterPath::kReference);
    }
    void CaptureNext(const std::string& name) { CaptureAt(presented_ + 1, name); }
    int Presented() const { return presented_; }

    std::map<std::string, GoldenFrame> Frames;

private:
    std::shared_ptr<gfx::Device> device_;
    std::shared_ptr<gfx::Presenter> inner_;
    gfx::RasterPath fastPath_ = device_->GetRasterPath();
    std::map<int, std::string> wanted_;
    int presented_ = 0;
};

std::string GoldenText(const std::map<std::string, GoldenFrame>& frames) {
    std::ostringstream out;
    for (const auto& [name, frame] : frames) {
        out << name << ' ' << frame.Columns << ' ' << frame.Rows << '\n';
        for (int row = 0; row < frame.Rows; ++row) {
            for (int column = 0; column < frame.Columns; ++column) {
                char hex[10];
                std::snprintf(hex, sizeof hex, "%08x",
                              frame.Tiles[static_cast<std::size_t>(row * frame.Columns + column)]);
                out << (column == 0 ? "" : " ") << hex;
            }
            out << '\n';
        }
    }
    return out.str();
}

std::map<std::string, GoldenFrame> ReadGoldenText(const std::string& text) {
    std::map<std::string, GoldenFrame> frames;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream head(line);
        std::string name;
        GoldenFrame frame;
        head >> name >> frame.Columns >> frame.Rows;
        for (int i = 0; i < frame.Columns * frame.Rows; ++i) {
            std::string hex;
            in >> hex;
            frame.Tiles.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
        }
        frames[name] = std::move(frame);
    }
    return frames;
}

// The script of the run: the title screen, "New- 10 Light Sectors", the first sector's info panel closed by
// a click, the introduction waited out, and a few frames of play.
std::string GoldenScript() {
    return "wait 100\n" + game_run::MouseMoves(-295, 71) + game_run::kMouseClick + "wait 120\n" +
           game_run::kMouseClick + "wait 450\nwait 10\n";
}

// The whole program on `game`, in this process; the frames it captured, or the first message box it showed.
std::map<std::string, GoldenFrame> RunForGoldenFrames(const std::string& game, const std::string& script,
                                                      std::string& problem) {
    plat::ScriptInput& input = plat::InputScript();
    input.Reset();
    plat::InputScriptText text = plat::ReadInputScriptFile(script);
    for (std::vector<plat::ScriptAction>& frame : text.Frames) input.QueueFrame(std::move(frame));

    vostrel::GameState state;
    state.AppPath = game + "/";
    state.Paths = vostrel::GamePaths::FromEnvironment(game);
    state.Settings = std::make_unique<plat::SettingsStore>(state.Paths.SettingsFile());
    static_cast<void>(state.Settings->Load());
    state.ShowBox = [&problem](std::string_view, std::string_view box) {
        if (problem.empty()) problem = box;
    };
    state.CheckMap = [&state](const std::string& path) {
        return vostrel::SectorMapFilePasses(state.Engine->Map(), path);
    };
    state.PlayerName = "Tester";

    std::shared_ptr<GoldenRecorder> recorder;
    vostrel::MainSteps steps = vostrel::RealSteps(state);
    const auto initDisplay = steps.InitDisplayDevice;
    steps.InitDisplayDevice = [&] {
        if (!initDisplay()) return false;
        const std::shared_ptr<gfx::Device> device = state.Engine->Scene().GetDirect3DDevice8();
        recorder = std::make_shared<GoldenRecorder>(device, device->GetPresenter());
        device->SetPresenter(recorder);
        return true;
    };
    const auto splash = steps.ShowTitleSplash;
    steps.ShowTitleSplash = [&] {
        recorder->CaptureAt(recorder->Presented() + kSplashFrame, "splash");
        return splash();
    };
    const auto title = steps.RunTitleMenus;
    bool titleSeen = false;
    steps.RunTitleMenus = [&] {
        if (!titleSeen) recorder->CaptureAt(recorder->Presented() + kTitleFrame, "title");
        titleSeen = true;
        title();
    };

    int infoFrames = 0;
    int playFrames = 0;
    state.FrameHook = [&](vostrel::GameState& game) {
        if (game.Play.State == vostrel::PlayStateId::PreLevel && game.Play.SubState == vostrel::SubStateId::ShowInfo &&
            ++infoFrames == kInfoPanelFrame)
            recorder->CaptureNext("sector-info");
        if (game.Play.State == vostrel::PlayStateId::InPlay) {
            ++playFrames;
            // The frame that began play has been drawn: the next one is the first frame of play.
            if (playFrames == 1) recorder->CaptureNext("play");
            if (playFrames == 3) {
                // A result to show: codes 1 and 4 on, and third place in the table.
                game.Play.State = vostrel::PlayStateId::GameOver;
                game.Play.SubState = vostrel::SubStateId::None;
                game.Money = 123456;
                game.CheatCodes[0] = true;
                game.CheatCodes[3] = true;
                game.Play.ScoreRankPosition = 3;
                game.Successes = 7;
                game.Failures = 3;
                game.BestStreak = 4;
                game.RankIndex = 5;
                recorder->CaptureNext("game-over");
            }
        }
    };
    if (!vostrel::RunMainFlow(state, steps) && problem.empty()) problem = "the start-up failed";
    return recorder ? recorder->Frames : std::map<std::string, GoldenFrame>{};
}

// The run in a child process forked from this one, so that it starts from the same process state each time.
std::map<std::string, GoldenFrame> GoldenRun(const testing_support::TempDir& dir, std::string& problem) {
    const std::string game = dir / "game";
    game_run::CopyPacks(game);
    const std::string script = dir / "input.txt";
    testing_support::WriteText(script, GoldenScript());
    // Only the child runs the game: the folders and switches it reads are set for it alone.

    const std::string resultFile = dir / "frames.txt";
    const std::string frameFolder = dir / "frames";
    const pid_t child = fork();
    if (child == 0) {
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            setenv(folder, (dir / folder).c_str(), 1);
        setenv("PYL_HEADLESS", "1", 1);
        setenv("PYL_RANDOM_SEED", "7", 1);
        setenv("PYL_FRAME_MS", "20", 1);
        setenv("PYL_INPUT_SCRIPT", script.c_str(), 1);
        std::string seen;
        const std::map<std::string, GoldenFrame> frames = RunForGoldenFrames(game, script, seen);
        fs::create_directories(frameFolder);
        for (const auto& [name, frame] : frames) {
            gfx::Image image;
            image.width = frame.Width;
            image.height = frame.Height;
            image.pixels = frame.Pixels;
            static_cast<void>(gfx::SaveImageToFile(frameFolder + "/" + name + ".bmp", gfx::ImageFileType::kBmp, image));
        }
        testing_support::WriteText(resultFile, (seen.empty() ? "-" : seen) + "\n" + GoldenText(frames));
        std::_Exit(0);
    }
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game's process failed";
    if (!fs::exists(resultFile)) return {};
    const std::string text = testing_support::ReadText(resultFile);
    const std::size_t line = text.find('\n');
    problem = text.substr(0, line) == "-" ? "" : text.substr(0, line);
    return ReadGoldenText(text.substr(line + 1));
}

TEST(GoldenFrames, TheScreensDrawAsTheirReferences) {
#ifndef VOSTREL_PACKS_MADE
    GTEST_SKIP() << "this build makes no media packs";
#else
    testing_support::TempDir dir;
    std::string problem;
    const std::map<std::string, GoldenFrame> frames = GoldenRun(dir, problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(frames.size(), 5U) << GoldenText(frames);

    const char* update = std::getenv("VOSTREL_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream out(VOSTREL_GOLDEN_FRAMES, std::ios::binary | std::ios::trunc);
        out << "# Tile hashes of the golden frames (64 x 64 pixel tiles, row by row). Written by\n"
               "# scripts/update_golden_frames.sh; never edited by hand.\n"
            << GoldenText(frames);
        ASSERT_TRUE(out.good()) << VOSTREL_GOLDEN_FRAMES;
        return;
    }
    const std::map<std::string, GoldenFrame> references =
        ReadGoldenText(testing_support::ReadText(VOSTREL_GOLDEN_FRAMES));
    const fs::path kept = fs::current_path() / "golden_frames_seen";
    for (const auto& [name, reference] : references) {
        SCOPED_TRACE(name);
        const auto seen = frames.find(name);
        ASSERT_NE(seen, frames.end());
        ASSERT_EQ(seen->second.Columns, reference.Columns);
        ASSERT_EQ(seen->second.Rows, reference.Rows);
        std::string differing;
        for (int row = 0; row < reference.Rows; ++row) {
            for (int column = 0; column < reference.Columns; ++column) {
                const auto i = static_cast<std::size_t>(row * reference.Columns + column);
                if (seen->second.Tiles[i] != reference.Tiles[i])
                    differing +=
                        " (" + std::to_string(column * kGoldenTile) + "," + std::to_string(row * kGoldenTile) + ")";
            }
        }
        if (!differing.empty()) {
            fs::create_directories(kept);
            fs::copy_file(dir / ("frames/" + name + ".bmp"), kept / (name + ".bmp"),
                          fs::copy_options::overwrite_existing);
        }
        EXPECT_EQ(differing, "") << "tiles at these pixel corners differ; the frame drawn is "
                                 << (kept / (name + ".bmp")).string();
    }
    EXPECT_EQ(references.size(), frames.size());
#endif
}

}  // namespace
