// The engine's logo: the embedded image, saving it where the caller says, and the splash run headless on
// the manual clock (its frames, what it leaves in texture slot 1, and that no file is left behind); a quit
// request (SIGTERM through the desktop's event queue) ends the splash after the frame it came in.
#include "render/logo.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_error.h"
#include "engine_display.h"
#include "engine_thread.h"
#include "pylplatform/gfx/image_load.h"
#include "pylplatform/gfx/presenter.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/window/window.h"
#include "sigterm_presenter.h"
#include "temp_dir.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::HeadlessEngine;
using testing_support::ReadBytes;
using testing_support::TempDir;

std::vector<unsigned char> LogoBytes() {
    const std::span<const std::uint8_t> bytes = pyl::LogoImageBytes();
    return {bytes.begin(), bytes.end()};
}

int Brightness(std::uint32_t argb) {
    return static_cast<int>(((argb >> 16) & 0xFFU) + ((argb >> 8) & 0xFFU) + (argb & 0xFFU));
}

// Files and folders inside `folder`, recursively.
int EntriesIn(const std::filesystem::path& folder) {
    return static_cast<int>(std::distance(std::filesystem::recursive_directory_iterator(folder),
                                          std::filesystem::recursive_directory_iterator()));
}

// Points the system's temporary folder at a scratch folder of the test while it lives, so that what the
// splash writes there (and whether it is removed) can be seen.
class TempFolderScope {
public:
    TempFolderScope() {
        const char* old = getenv("TMPDIR");
        if (old != nullptr) old_ = old;
        hadOld_ = old != nullptr;
        setenv("TMPDIR", dir_.Path().c_str(), 1);
    }
    ~TempFolderScope() {
        if (hadOld_) {
            setenv("TMPDIR", old_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    TempFolderScope(const TempFolderScope&) = delete;
    TempFolderScope& operator=(const TempFolderScope&) = delete;

    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    TempDir dir_;
    std::string old_;
    bool hadOld_ = false;
};

// A presenter that keeps the brightness of every presented frame (and of the rows above and below the
// 130-row band of a logo centred on the 1024 x 768 screen), and moves the manual clock on by a
// frame's worth of work so that the frame timing sees time pass.
class RecordingPresenter final : public gfx::Presenter {
public:
    explicit RecordingPresenter(plat::ManualClock& clock) : clock_(clock) {}

    void ClientSize(int& width, int& height) const override {
        width = 1024;
        height = 768;
    }
    void Attach(const gfx::PresentParameters& /*params*/) override {}
    gfx::Result Present(const gfx::FrameView& frame) override {
        long long total = 0;
        long long beside = 0;
        for (int y = 0; y < frame.height; ++y) {
            const std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
            for (int x = 0; x < frame.width; ++x) total += Brightness(row[x]);
            if (y < 384 - 65 || y >= 384 + 65) {
                for (int x = 0; x < frame.width; ++x) beside += Brightness(row[x]);
            }
        }
        frames.push_back(total);
        outsideLogoBand += beside;
        clock_.Advance(16);
        return gfx::kOk;
    }

    std::vector<long long> frames;
    long long outsideLogoBand = 0;

private:
    plat::ManualClock& clock_;
};

// The headless display shown through a RecordingPresenter (registered for a window of its own), with the
// system's temporary folder in a scratch folder.
struct SplashDisplay {
    static constexpr std::int32_t kWindow = 4242;

    SplashDisplay() {
        gfx::RegisterWindowPresenter(kWindow, recorder);
        display.engine.Device().FormhWnd(kWindow);
        display.engine.Device().TargethWnd(kWindow);
    }
    ~SplashDisplay() { gfx::RegisterWindowPresenter(kWindow, nullptr); }
    SplashDisplay(const SplashDisplay&) = delete;
    SplashDisplay& operator=(const SplashDisplay&) = delete;

    HeadlessEngine display;
    TempFolderScope temp;  // after the display, whose own scratch folder is made in the usual place
    std::shared_ptr<RecordingPresenter> recorder = std::make_shared<RecordingPresenter>(display.clock);
};

TEST(Logo, EmbeddedImageIsA256SquareJpegWithTheLayoutTheSplashDraws) {
    const std::vector<unsigned char> bytes = LogoBytes();
    ASSERT_GE(bytes.size(), 4U);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);  // JPEG start of image
    gfx::Image image;
    gfx::ImageInfo info;
    ASSERT_EQ(gfx::DecodeImage(bytes, image, &info), gfx::kOk);
    EXPECT_EQ(info.fileType, gfx::ImageFileType::kJpg);
    ASSERT_EQ(image.width, 256);
    ASSERT_EQ(image.height, 256);
    const auto pixel = [&](int x, int y) { return image.pixels[static_cast<std::size_t>(y) * 256 + x]; };
    // The logo's edges are black, so it fades into a black screen without a visible frame.
    for (int x = 0; x < 256; x += 5) {
        EXPECT_LT(Brightness(pixel(x, 0)), 24) << x;
        EXPECT_LT(Brightness(pixel(x, 129)), 24) << x;
    }
    // The highlight: bright at its centre, black at the edges of its square.
    EXPECT_GT(Brightness(pixel(40, 165)), 450);
    EXPECT_LT(Brightness(pixel(10, 165)), 24);
    EXPECT_LT(Brightness(pixel(40, 135)), 24);
    EXPECT_LT(Brightness(pixel(69, 194)), 24);
}

TEST(Logo, SaveWritesTheImageExactlyWhereToldAndNeverReplacesAFile) {
    TempDir dir;
    pyl::PylarnEngine engine;
    const std::string folder = dir.Path().string() + "/";
    engine.PylSaveLogo(folder);
    EXPECT_EQ(ReadBytes(folder + "pyl.jpg"), LogoBytes());
    EXPECT_EQ(EntriesIn(dir.Path()), 1);

    // No separator is added: the name is joined straight on.
    engine.PylSaveLogo(dir / "splash-");
    EXPECT_EQ(ReadBytes(dir / "splash-pyl.jpg"), LogoBytes());

    // A file of that name is left as it is.
    testing_support::WriteText(dir / "mine-pyl.jpg", "my own file");
    engine.PylSaveLogo(dir / "mine-");
    EXPECT_EQ(testing_support::ReadText(dir / "mine-pyl.jpg"), "my own file");
    EXPECT_EQ(EntriesIn(dir.Path()), 3);
}

TEST(Logo, SaveToAPlaceThatCannotBeWrittenFailsAndLeavesNothing) {
    TempDir dir;
    pyl::PylarnEngine engine;
    EXPECT_THROW(engine.PylSaveLogo(dir / "missing/"), pyl::EngineError);
    testing_support::WriteText(dir / "file", "x");
    EXPECT_THROW(engine.PylSaveLogo(dir / "file/"), pyl::EngineError);
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

ENGINE_TEST(Logo, InitDeviceShowsTheLogoOnlyWhenAsked) {
    for (const bool showLogo : {false, true}) {
        SCOPED_TRACE(showLogo);
        testing_support::RunOnFreshContext([showLogo] {
            SplashDisplay splash;
            splash.display.engine.Device().ShowLogo(showLogo);
            ASSERT_TRUE(splash.display.Open());
            pyl::Texture& texture = splash.display.engine.Texture();
            EXPECT_EQ(texture.IsLoaded(1), showLogo);
            if (showLogo) {
                EXPECT_EQ(texture.GetWidth(1), 256);
                EXPECT_EQ(texture.GetHeight(1), 256);
            }
            // 25 start-up frames, and the splash's frames with the 25 after it.
            EXPECT_EQ(splash.recorder->frames.size() > 50U, showLogo);
            EXPECT_EQ(EntriesIn(splash.temp.Path()), 0);
            EXPECT_FALSE(std::filesystem::exists(splash.display.dir / "pyl.jpg"));
        });
    }
}

ENGINE_TEST(Logo, SplashFadesInSweepsFadesOutAndRestoresWhatItSwitchedOff) {
    SplashDisplay splash;
    HeadlessEngine& display = splash.display;
    ASSERT_TRUE(display.Open());
    const std::vector<unsigned char> before = ReadBytes(display.LogPath());
    splash.recorder->frames.clear();
    display.engine.Scene().SceneInfo(true);
    display.engine.Mouse().Enabled(true);

    display.engine.PylShowLogo();

    EXPECT_TRUE(display.engine.Scene().SceneInfo());
    EXPECT_TRUE(display.engine.Mouse().Enabled());
    EXPECT_EQ(display.engine.Texture().GetWidth(1), 256);
    EXPECT_EQ(EntriesIn(splash.temp.Path()), 0);
    EXPECT_EQ(ReadBytes(display.LogPath()), before);  // nothing to report

    // The logo alone at full strength, as the splash draws it, for comparison.
    display.engine.Scene().SceneInfo(false);
    display.engine.Mouse().Enabled(false);
    display.engine.Scene().Begin();
    display.engine.Texture().Render(1, 0, 0, 256, 130, 512.0F, 384.0F, 255.0F, 0.0F, 1.0F, 1.0F, false);
    display.engine.Scene().Render();
    std::vector<long long> frames = splash.recorder->frames;
    ASSERT_GT(frames.size(), 100U);
    const long long plain = frames.back();
    frames.pop_back();
    EXPECT_GT(plain, 0);

    // The splash frames, then the 25 black settling frames.
    for (auto it = frames.end() - 25; it != frames.end(); ++it) EXPECT_EQ(*it, 0);
    const std::vector<long long> splashFrames(frames.begin(), frames.end() - 25);
    // Fading in from nearly black, each frame brighter, up to the logo at full strength.
    const auto full = std::find(splashFrames.begin(), splashFrames.end(), plain);
    ASSERT_NE(full, splashFrames.end());
    EXPECT_TRUE(std::is_sorted(splashFrames.begin(), full + 1));
    EXPECT_LT(splashFrames.front() * 10, plain);
    // The highlight brightens the logo as it passes over it: once going right, once coming back.
    int passes = 0;
    bool bright = false;
    for (auto it = full; it != splashFrames.end(); ++it) {
        if (!bright && *it > plain + plain / 10) ++passes;
        bright = *it > plain + plain / 10;
    }
    EXPECT_EQ(passes, 2);
    // The highlight (four times 60 pixels tall) only lights what is drawn: the black above and below the
    // logo stays black.
    EXPECT_EQ(splash.recorder->outsideLogoBand, 0);
    // Fading out to black.
    EXPECT_TRUE(std::is_sorted(splashFrames.end() - 10, splashFrames.end(), std::greater<>()));
    EXPECT_LT(splashFrames.back(), plain / 10);
}

// In a copy of the test program: the desktop's event queue running (SDL's screenless driver, which turns
// SIGTERM into a quit request), the splash with SIGTERM raised at frame `raiseAt` of it. Exits with 0 when
// the splash ended with that frame, skipped its settling frames and still cleaned up after itself.
[[noreturn]] void ShowLogoAndRaiseSigterm(int raiseAt) {
    testing_support::StartScreenlessEventQueue();
    bool ok = false;
    testing_support::RunOnFreshContext([&] {
        HeadlessEngine display;
        TempFolderScope temp;
        constexpr std::int32_t kWindow = 4243;
        const auto presenter = std::make_shared<testing_support::SigtermPresenter>(display.clock);
        gfx::RegisterWindowPresenter(kWindow, presenter);
        display.engine.Device().FormhWnd(kWindow);
        display.engine.Device().TargethWnd(kWindow);
        if (display.Open()) {
            presenter->Frames = 0;
            presenter->RaiseAt = raiseAt;
            display.engine.Scene().SceneInfo(true);
            display.engine.PylShowLogo();
            std::fprintf(stderr, "frames: %d, quit: %d\n", presenter->Frames, plat::QuitRequested() ? 1 : 0);
            ok = presenter->Frames == raiseAt && plat::QuitRequested() && EntriesIn(temp.Path()) == 0 &&
                 display.engine.Scene().SceneInfo();
        }
        gfx::RegisterWindowPresenter(kWindow, nullptr);
    });
    std::exit(ok ? 0 : 1);
}

TEST(LogoDeathTest, AQuitRequestEndsTheSplashWithTheFrameItCameIn) {
    // The first frame, and one in the highlight's sweep (the splash runs well over a hundred frames).
    for (const int raiseAt : {1, 120}) {
        SCOPED_TRACE(raiseAt);
        EXPECT_EXIT(ShowLogoAndRaiseSigterm(raiseAt), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
