// Video: full-screen playback of a video file. The platform's video source decodes the pictures, which are
// scaled into the fitted rectangle and copied onto the back buffer as they fall due on the engine's clock;
// the sound track plays as a sound buffer on the engine's sound device. Skip keys and the end are polled
// eight times a second, as the playback has always done.
#include "pylengine/video.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "audio/audio_context.h"
#include "core/core_context.h"
#include "core/engine_error.h"
#include "input/input_devices.h"
#include "pylplatform/audio/sound_device.h"
#include "pylplatform/audio/video_source.h"
#include "pylplatform/input/key_codes.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/window/window.h"
#include "render/render_context.h"

namespace pyl {

namespace {

constexpr std::int32_t kPollMs = 125;
constexpr std::array<int, 3> kSkipKeys = {plat::kKeyEscape, plat::kKeySpace, plat::kKeyEnter};

struct VideoRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Rounds down to a whole number, held inside a range where the rectangle arithmetic cannot overflow.
std::int32_t WholeDown(float value) {
    constexpr float kLimit = 1.0e9F;
    return static_cast<std::int32_t>(std::floor(std::clamp(value, -kLimit, kLimit)));
}

// The largest rectangle of the video's proportions that fits `screenScale` percent of the screen, centred
// (single precision, as the window placement always was). Both video sides are above 0.
VideoRect FitVideo(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t videoWidth,
                   std::int32_t videoHeight, std::int32_t screenScale) {
    const float ratio = static_cast<float>(videoWidth) / static_cast<float>(videoHeight);
    const float scale = static_cast<float>(screenScale) / 100.0F;
    const auto sw = static_cast<float>(screenWidth);
    const auto sh = static_cast<float>(screenHeight);
    float w = 0.0F;
    float h = 0.0F;
    if (videoWidth >= videoHeight) {
        w = sw * scale;
        h = w / ratio;
        if (sh * scale < h) {
            h = sh * scale;
            w = ratio * h;
        }
    } else {
        h = sh * scale;
        w = ratio * h;
    }
    const float left = std::max((sw - w) / 2.0F, 0.0F);
    const float top = std::max((sh - h) / 2.0F, 0.0F);
    return {WholeDown(left), WholeDown(top), WholeDown(w), WholeDown(h)};
}

// Reads the keyboard (acquiring it again when it lost its acquisition) and tests one key; a keyboard that
// cannot be read counts as nothing pressed.
bool IsVideoKeyDown(KeyboardState& keyboard, int key) {
    RefreshKeyboardState(keyboard);
    return KeyIsDown(keyboard, key);
}

// Tests all three skip keys, each with its own read.
bool AnySkipKeyDown(KeyboardState& keyboard) {
    bool down = false;
    for (const int key : kSkipKeys) down = IsVideoKeyDown(keyboard, key) || down;
    return down;
}

void ClearAndPresent(plat::gfx::Device& device, const SceneState& scene) {
    CheckGraphics(device.Clear(static_cast<std::uint32_t>(scene.ClearFlags),
                               static_cast<std::uint32_t>(scene.BackgroundColor), 1.0F, 0),
                  "Video.Play");
    CheckGraphics(device.Present(), "Video.Play");
}

// One playback: the source, its sound buffer, the pictures and the clock they are timed on.
class Playback {
public:
    Playback(plat::VideoSource& source, plat::gfx::Device& device, const VideoRect& rect)
        : source_(source), device_(device), rect_(rect) {
        // The picture is decoded at the rectangle's size (at least one pixel, at most what a source scales to).
        pictureWidth_ = std::clamp(rect.width, 1, plat::kVideoMaxSide);
        pictureHeight_ = std::clamp(rect.height, 1, plat::kVideoMaxSide);
    }

    // The sound goes to the engine's sound device, or to the music's before start-up; without either the
    // video plays silently.
    void PrepareSound(const AudioContext& audio) {
        const plat::WaveData& wave = source_.Sound();
        if (wave.samples.empty() || wave.format.avgBytesPerSec == 0) return;
        const std::shared_ptr<plat::SoundDevice> device = audio.Sound.Device ? audio.Sound.Device : audio.Music.Device;
        if (!device) return;
        const plat::AudioResult made = device->CreateSoundBuffer(wave, sound_);
        if (!made.Ok()) throw EngineError("Video.Play", made.number, made.description);
        sound_->SetVolume(plat::kVolumeMax);
        sound_->SetPan(plat::kPanCenter);
        soundSeconds_ = static_cast<double>(wave.samples.size()) / wave.format.avgBytesPerSec;
    }

    // From the first picture, with the sound from its start.
    void Start() {
        started_ = plat::TickMs();
        ended_ = false;
        stopTime_ = 0.0;
        shownEnd_ = 0.0;
        if (sound_) {
            sound_->Stop();
            sound_->SetCurrentPosition(0);
            sound_->Play(0);
        }
        FetchPicture();
    }

    void Restart() {
        const plat::AudioResult rewound = source_.Rewind();
        if (!rewound.Ok()) throw EngineError("Video.Play", rewound.number, rewound.description);
        Start();
    }

    // True once every picture has been shown for its time and the sound has played out.
    bool AtEnd() const { return ended_ && Elapsed() >= stopTime_; }

    // The time until `due` on the engine's clock, showing each picture as it falls due.
    void RunUntil(std::int32_t due) {
        for (;;) {
            ShowDuePictures();
            const std::int32_t now = plat::TickMs();
            if (plat::TickReached(now, due)) return;
            std::int32_t wait = plat::TickDiff(due, now);
            if (!ended_) {
                const double untilPicture = std::ceil((next_.time - Elapsed()) * 1000.0);
                wait = static_cast<std::int32_t>(std::clamp(untilPicture, 1.0, static_cast<double>(wait)));
            }
            plat::SleepMs(wait);
        }
    }

    void Stop() {
        if (sound_) sound_->Stop();
        sound_.reset();
    }

private:
    double Elapsed() const { return plat::TickDiff(plat::TickMs(), started_) / 1000.0; }

    // Decodes the picture after the one shown. A stream that cannot be decoded further ends its pictures
    // there: what played stays, and the video ends when the sound has played out too.
    void FetchPicture() {
        const plat::AudioResult result = source_.NextFrame(pictureWidth_, pictureHeight_, next_);
        if (result.number == plat::kAudioOk && next_.width == pictureWidth_ && next_.height == pictureHeight_ &&
            next_.pixels.size() == static_cast<std::size_t>(pictureWidth_) * static_cast<std::size_t>(pictureHeight_)) {
            // A time that is no number is taken as due at once.
            if (!std::isfinite(next_.time)) next_.time = shownEnd_;
            if (!std::isfinite(next_.duration) || next_.duration < 0.0) next_.duration = 0.0;
            return;
        }
        ended_ = true;
        stopTime_ = std::max(shownEnd_, soundSeconds_);
    }

    void ShowDuePictures() {
        bool due = false;
        while (!ended_ && next_.time <= Elapsed()) {
            std::swap(shown_, next_);
            shownEnd_ = shown_.time + shown_.duration;
            due = true;
            FetchPicture();
        }
        if (due) Draw(shown_);
    }

    // Copies the visible part of the picture onto the back buffer at the rectangle and presents it.
    void Draw(const plat::VideoFrame& picture) {
        std::shared_ptr<plat::gfx::Surface> back;
        CheckGraphics(device_.GetBackBuffer(0, back), "Video.Play");
        const int width = std::min({picture.width, rect_.width, back->Width() - rect_.left});
        const int height = std::min({picture.height, rect_.height, back->Height() - rect_.top});
        if (width > 0 && height > 0) {
            if (!staging_ || staging_->Width() != width || staging_->Height() != height ||
                staging_->GetFormat() != back->GetFormat()) {
                staging_ = plat::gfx::Surface::Create(width, height, back->GetFormat(), 0, plat::gfx::kPoolSystemMem);
            }
            for (int y = 0; y < height; ++y) {
                const std::uint32_t* row = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
                std::copy(row, row + width, staging_->Row(y));
            }
            const plat::gfx::Rect whole{0, 0, width, height};
            const plat::gfx::Point at{rect_.left, rect_.top};
            CheckGraphics(device_.CopyRects(*staging_, std::span(&whole, 1), *back, std::span(&at, 1)), "Video.Play");
        }
        // A display lost part-way (another program took the screen) does not end the video: its sound goes on.
        const plat::gfx::Result presented = device_.Present();
        if (!IsDeviceLostResult(presented)) CheckGraphics(presented, "Video.Play");
    }

    plat::VideoSource& source_;
    plat::gfx::Device& device_;
    const VideoRect rect_;
    int pictureWidth_ = 1;
    int pictureHeight_ = 1;
    std::unique_ptr<plat::SoundBuffer> sound_;
    double soundSeconds_ = 0.0;
    std::int32_t started_ = 0;
    plat::VideoFrame shown_;
    plat::VideoFrame next_;
    double shownEnd_ = 0.0;
    bool ended_ = false;
    double stopTime_ = 0.0;
    std::shared_ptr<plat::gfx::Surface> staging_;
};

}  // namespace

bool Video::Play(std::string_view fileNameOnly, bool repeat, bool canSkip, std::int32_t videoWidth,
                 std::int32_t videoHeight, std::int32_t screenScale) {
    // The proportions decide the rectangle; without them there is nothing to fit.
    if (videoWidth <= 0 || videoHeight <= 0) return false;
    KeyboardState& keyboard = InputContext::Current().Input.Keyboard;
    try {
        const RenderContext& render = RenderContext::Current();
        const DeviceSettings& settings = render.Device;
        plat::gfx::Device& device = RequireDevice(render.Graphics);
        if (!settings.Windowed) {
            ClearAndPresent(device, render.Scene);
            if (settings.TripleBufferedGraphics) ClearAndPresent(device, render.Scene);
        }
        std::unique_ptr<plat::VideoSource> source;
        const plat::AudioResult opened =
            plat::OpenVideo(CoreContext::Current().Settings.Path + std::string(fileNameOnly), source);
        if (!opened.Ok()) return false;

        Playback playback(*source, device,
                          FitVideo(settings.ScreenWidth, settings.ScreenHeight, videoWidth, videoHeight, screenScale));
        playback.PrepareSound(AudioContext::Current());
        const bool loops = repeat && canSkip;
        playback.Start();
        for (bool playing = true; playing;) {
            if (canSkip && AnySkipKeyDown(keyboard)) playing = false;
            if (playback.AtEnd()) {
                if (loops) {
                    playback.Restart();
                } else {
                    playing = false;
                }
            }
            plat::PumpWindowEvents();
            playback.RunUntil(plat::TickAdd(plat::TickMs(), kPollMs));
        }
        playback.Stop();
    } catch (...) {
        return false;
    }
    // The key that skipped (or any skip key held at the end) must not reach the game as a fresh press.
    while (AnySkipKeyDown(keyboard)) plat::PumpWindowEvents();
    return true;
}

}  // namespace pyl
