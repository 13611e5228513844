// Video: a generated clip played to its end headless on the manual clock, the fitted rectangle, skip keys,
// looping, the release wait, and the refusals (zero proportions, damaged and missing files).
#include "pylengine/video.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/audio/video_clip.h"
#include "engine_display.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "pylplatform/audio/sound_device.h"
#include "pylplatform/audio/video_source.h"
#include "pylplatform/gfx/presenter.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"
#include "session/engine_context.h"

namespace {

using engine_test::HeadlessEngine;

constexpr std::uint32_t kRed = 0xFFFF0000U;
constexpr std::uint32_t kBackground = 0xFF000000U;

// What a scripted source was asked, shared with the test after the source is gone.
struct SourceRecord {
    int opened = 0;
    int pictures = 0;  // pictures handed out
    int rewinds = 0;
    int askedWidth = 0;
    int askedHeight = 0;
};

// A source of `count` red pictures `step` seconds apart, with no sound.
class ScriptedSource final : public plat::VideoSource {
public:
    ScriptedSource(std::shared_ptr<SourceRecord> record, int count, double step)
        : record_(std::move(record)), count_(count), step_(step) {}
    int Width() const override { return 320; }
    int Height() const override { return 240; }
    const plat::WaveData& Sound() const override { return sound_; }
    plat::AudioResult NextFrame(int width, int height, plat::VideoFrame& frame) override {
        if (next_ >= count_) return {plat::kVideoEnd, {}};
        record_->askedWidth = width;
        record_->askedHeight = height;
        frame.width = width;
        frame.height = height;
        frame.pixels.assign(static_cast<std::size_t>(width) * height, kRed);
        frame.time = step_ * next_;
        frame.duration = step_;
        ++next_;
        ++record_->pictures;
        return plat::AudioResult::Success();
    }
    plat::AudioResult Rewind() override {
        next_ = 0;
        ++record_->rewinds;
        return plat::AudioResult::Success();
    }

private:
    std::shared_ptr<SourceRecord> record_;
    int count_;
    double step_;
    int next_ = 0;
    plat::WaveData sound_;
};

// Wraps a real source and mixes a little of the sound device's output before each picture, keeping the
// loudest sample: the sound track must be playing through the mixer while the pictures go by.
class MixingSource final : public plat::VideoSource {
public:
    MixingSource(std::unique_ptr<plat::VideoSource> inner, std::shared_ptr<plat::SoundDevice> device, float& peak)
        : inner_(std::move(inner)), device_(std::move(device)), peak_(peak) {}
    int Width() const override { return inner_->Width(); }
    int Height() const override { return inner_->Height(); }
    const plat::WaveData& Sound() const override { return inner_->Sound(); }
    plat::AudioResult NextFrame(int width, int height, plat::VideoFrame& frame) override {
        for (const float sample : device_->MixFrames(64)) peak_ = std::max(peak_, std::abs(sample));
        return inner_->NextFrame(width, height, frame);
    }
    plat::AudioResult Rewind() override { return inner_->Rewind(); }

private:
    std::unique_ptr<plat::VideoSource> inner_;
    std::shared_ptr<plat::SoundDevice> device_;
    float& peak_;
};

// An engine on a 1024 x 768 headless display with its input devices, and the input script at its start.
struct VideoEngine {
    explicit VideoEngine(bool windowed = false, bool tripleBuffered = false) {
        setenv("PYL_HEADLESS", "1", 1);
        plat::InputScript().Reset();
        display.engine.Device().Windowed(windowed);
        display.engine.Device().TripleBufferedGraphics(tripleBuffered);
        EXPECT_TRUE(display.Open());
        display.engine.Scene().SetBackgroundColor(0, 0, 0);
        std::filesystem::remove(display.LogPath());  // the start-up's lines
    }
    ~VideoEngine() { plat::InputScript().Reset(); }

    int Presents() const {
        const auto presenter =
            std::dynamic_pointer_cast<plat::gfx::HeadlessPresenter>(display.GraphicsDevice().GetPresenter());
        return presenter ? presenter->FrameCount() : -1;
    }
    std::uint32_t Pixel(int x, int y) const { return display.BackBuffer().Pixel(x, y); }
    std::vector<std::string> Log() const { return engine_test::UndatedLogLines(display.LogPath()); }

    HeadlessEngine display;
    pyl::Video video;
};

bool IsRed(std::uint32_t argb) {
    return ((argb >> 16) & 0xFF) > 0xE0 && ((argb >> 8) & 0xFF) < 0x20 && (argb & 0xFF) < 0x20;
}

ENGINE_TEST(Video, PlaysAGeneratedClipToItsEndWithPicturesAndSound) {
    VideoEngine engine;
    video_test::ClipSpec spec;
    spec.colors = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0xFF0000};  // five pictures, 0.2 s
    spec.soundRate = 22050;
    ASSERT_TRUE(video_test::WriteClip(engine.display.dir / "clip.avi", spec));
    // The sound device mixes only when asked, so the test sees what the video plays.
    const std::shared_ptr<plat::SoundDevice> device = plat::SoundDevice::OpenNull();
    pyl::EngineContext::Current().Sound.Device = device;
    float peak = 0.0F;
    const plat::ScopedVideoOpener opener([&](const std::string& path, std::unique_ptr<plat::VideoSource>& source) {
        std::unique_ptr<plat::VideoSource> inner;
        const plat::AudioResult opened = plat::OpenVideoFile(path, inner);
        if (opened.Ok()) source = std::make_unique<MixingSource>(std::move(inner), device, peak);
        return opened;
    });
    const int presentsBefore = engine.Presents();
    const std::int32_t before = engine.display.clock.Now();

    EXPECT_TRUE(engine.video.Play("clip.avi"));

    // The clear before the video, then at least one present per picture.
    EXPECT_GE(engine.Presents() - presentsBefore, 1 + 5);
    // The last picture (red, 64 x 48 at 4:3) fills the screen.
    EXPECT_TRUE(IsRed(engine.Pixel(0, 0))) << std::hex << engine.Pixel(0, 0);
    EXPECT_TRUE(IsRed(engine.Pixel(1023, 767))) << std::hex << engine.Pixel(1023, 767);
    EXPECT_NEAR(peak, 0.25F, 0.01F);
    // The end is noticed at the first poll after 0.2 s, and that poll's wait runs out.
    const std::int32_t took = engine.display.clock.Now() - before;
    EXPECT_GE(took, 200);
    EXPECT_LE(took, 3 * 125 + 125);
    EXPECT_TRUE(engine.Log().empty());
}

ENGINE_TEST(Video, FitsTheProportionsIntoTheShareOfTheScreen) {
    struct Case {
        std::int32_t videoWidth, videoHeight, scale;
        int left, top, width, height;
    };
    const Case cases[] = {
        {320, 240, 100, 0, 0, 1024, 768},     // 4:3 fills the 4:3 screen
        {640, 360, 50, 256, 240, 512, 288},   // half the width, centred
        {240, 320, 100, 224, 0, 576, 768},    // portrait: the height fills, the width follows
        {1000, 100, 100, 0, 332, 1024, 102},  // top 332.8 and height 102.4, rounded down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.videoWidth) + "x" + std::to_string(c.videoHeight));
        VideoEngine engine;
        auto record = std::make_shared<SourceRecord>();
        const plat::ScopedVideoOpener opener([&](const std::string&, std::unique_ptr<plat::VideoSource>& source) {
            source = std::make_unique<ScriptedSource>(record, 2, 0.05);
            return plat::AudioResult::Success();
        });
        ASSERT_TRUE(engine.video.Play("v", false, true, c.videoWidth, c.videoHeight, c.scale));
        EXPECT_EQ(record->askedWidth, c.width);
        EXPECT_EQ(record->askedHeight, c.height);
        EXPECT_TRUE(IsRed(engine.Pixel(c.left, c.top)));
        EXPECT_TRUE(IsRed(engine.Pixel(c.left + c.width - 1, c.top + c.height - 1)));
        if (c.left > 0) {
            EXPECT_EQ(engine.Pixel(c.left - 1, c.top), kBackground);
        }
        if (c.top > 0) {
            EXPECT_EQ(engine.Pixel(c.left, c.top - 1), kBackground);
        }
        if (c.top + c.height < 768) {
            EXPECT_EQ(engine.Pixel(c.left, c.top + c.height), kBackground);
        }
    }
}

ENGINE_TEST(Video, ClearsAndPresentsBeforeTheVideoOnlyInFullScreen) {
    struct Case {
        bool windowed, tripleBuffered;
        int clears;  // presents before the two pictures
    };
    const Case cases[] = {{false, false, 1}, {false, true, 2}, {true, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.windowed ? "windowed" : "full screen") + (c.tripleBuffered ? ", triple" : ""));
        VideoEngine engine(c.windowed, c.tripleBuffered);
        auto record = std::make_shared<SourceRecord>();
        const plat::ScopedVideoOpener opener([&](const std::string&, std::unique_ptr<plat::VideoSource>& source) {
            source = std::make_unique<ScriptedSource>(record, 2, 0.05);
            return plat::AudioResult::Success();
        });
        // A blue frame of the game, then the scene's colour turns black.
        engine.display.engine.Scene().SetBackgroundColor(0, 0, 255);
        engine.display.Frame(16);
        engine.display.engine.Scene().SetBackgroundColor(0, 0, 0);
        const int presentsBefore = engine.Presents();

        ASSERT_TRUE(engine.video.Play("v", false, true, 640, 360, 50));

        EXPECT_EQ(engine.Presents() - presentsBefore, c.clears + 2);
        EXPECT_EQ(engine.Pixel(0, 0) & 0xFFFFFFU, c.windowed ? 0x0000FFU : 0U) << std::hex << engine.Pixel(0, 0);
        EXPECT_TRUE(IsRed(engine.Pixel(256, 240)));
    }
}

ENGINE_TEST(Video, ASkipKeyEndsALoopingVideoAndPlayWaitsForItsRelease) {
    VideoEngine engine;
    auto record = std::make_shared<SourceRecord>();
    const plat::ScopedVideoOpener opener([&](const std::string&, std::unique_ptr<plat::VideoSource>& source) {
        source = std::make_unique<ScriptedSource>(record, 2, 0.1);  // 0.2 s a round
        return plat::AudioResult::Success();
    });
    // One queued script frame is applied per poll: Space goes down at the eighth poll (1 s in) and stays
    // down for three more rounds of window messages.
    for (int i = 0; i < 7; ++i) plat::InputScript().QueueFrame({});
    plat::InputScript().QueueFrame({plat::ScriptAction::Press(plat::kKeySpace)});
    plat::InputScript().QueueFrame({});
    plat::InputScript().QueueFrame({});
    plat::InputScript().QueueFrame({plat::ScriptAction::Release(plat::kKeySpace)});
    const std::int32_t before = engine.display.clock.Now();

    EXPECT_TRUE(engine.video.Play("loop", true, true));

    EXPECT_GE(record->rewinds, 3);
    EXPECT_EQ(plat::InputScript().QueuedFrames(), 0U);  // returned only once Space was up
    const std::int32_t took = engine.display.clock.Now() - before;
    EXPECT_GE(took, 8 * 125);
    EXPECT_LE(took, 10 * 125);
}

ENGINE_TEST(Video, AKeyHeldAtTheStartEndsTheVideoAtTheFirstPoll) {
    VideoEngine engine;
    auto record = std::make_shared<SourceRecord>();
    const plat::ScopedVideoOpener opener([&](const std::string&, std::unique_ptr<plat::VideoSource>& source) {
        source = std::make_unique<ScriptedSource>(record, 50, 0.1);
        return plat::AudioResult::Success();
    });
    plat::InputScript().Press(plat::kKeyEscape);
    plat::InputScript().QueueFrame({});
    plat::InputScript().QueueFrame({plat::ScriptAction::Release(plat::kKeyEscape)});
    const std::int32_t before = engine.display.clock.Now();

    EXPECT_TRUE(engine.video.Play("long"));

    EXPECT_LE(engine.display.clock.Now() - before, 125);
    EXPECT_LE(record->pictures, 3);
    EXPECT_EQ(plat::InputScript().QueuedFrames(), 0U);
}

ENGINE_TEST(Video, WithoutSkippingTheVideoPlaysOnceWhateverTheKeys) {
    VideoEngine engine;
    auto record = std::make_shared<SourceRecord>();
    const plat::ScopedVideoOpener opener([&](const std::string&, std::unique_ptr<plat::VideoSource>& source) {
        source = std::make_unique<ScriptedSource>(record, 4, 0.1);
        return plat::AudioResult::Success();
    });
    plat::InputScript().Press(plat::kKeyEnter);
    for (int i = 0; i < 8; ++i) plat::InputScript().QueueFrame({});
    plat::InputScript().QueueFrame({plat::ScriptAction::Release(plat::kKeyEnter)});

    EXPECT_TRUE(engine.video.Play("once", true, false));

    EXPECT_EQ(record->pictures, 4);
    EXPECT_EQ(record->rewinds, 0);
    EXPECT_EQ(plat::InputScript().QueuedFrames(), 0U);  // the release wait ran although it could not skip
}

ENGINE_TEST(Video, RefusesAtOnceWithoutLogging) {
    VideoEngine engine;
    testing_support::WriteText(engine.display.dir / "damaged.avi", "RIFF....AVI LIST, not really a video");
    video_test::ClipSpec spec;
    spec.colors = {0xFF0000, 0x00FF00};
    ASSERT_TRUE(video_test::WriteClip(engine.display.dir / "clip.avi", spec));
    struct Case {
        const char* file;
        std::int32_t videoWidth, videoHeight;
    };
    const Case cases[] = {
        {"clip.avi", 0, 240},      {"clip.avi", 320, 0},      {"clip.avi", -320, 240},
        {"damaged.avi", 320, 240}, {"missing.avi", 320, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.videoWidth) + "x" + std::to_string(c.videoHeight));
        const std::int32_t before = engine.display.clock.Now();
        plat::InputScript().Press(plat::kKeyEscape);  // no release wait: a failure returns at once
        EXPECT_FALSE(engine.video.Play(c.file, false, true, c.videoWidth, c.videoHeight));
        plat::InputScript().Release(plat::kKeyEscape);
        EXPECT_EQ(engine.display.clock.Now(), before);
    }
    EXPECT_TRUE(engine.Log().empty());
}

}  // namespace
