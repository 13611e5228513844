// Music decoded ahead of the mix: the output's mixing pass and the program's thread never wait for a
// read of the music file. The file here is a WAV image in memory read through libsndfile's virtual
// I/O, whose reads can be held at a gate the test opens.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_voice.h"
#include "audio/stream_voice.h"
#include "audio_fixtures.h"
#include "pylplatform/audio/wav_reader.h"

namespace {

using audio_test::Constant;
using audio_test::MakeWav;

constexpr int kMixRate = 44100;
// The longest a held read waits for the test before going on by itself, so that a mixer that does
// wait for it ends the test with a failure instead of hanging it.
constexpr auto kGateGivesWay = std::chrono::seconds(10);

// A file in memory whose reads, once Hold() is called, wait until Release() (or kGateGivesWay).
class HeldFile {
public:
    explicit HeldFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    SNDFILE* Open(SF_INFO& info) { return sf_open_virtual(&io_, SFM_READ, &info, this); }

    void Hold() {
        const std::lock_guard lock(mutex_);
        holding_ = true;
    }
    // True once a read is waiting at the gate (waits at most kGateGivesWay).
    bool WaitForAHeldRead() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGateGivesWay, [this] { return readsHeld_ > 0; });
    }
    // Opens the gate; true when no read had to go on by itself before.
    bool Release() {
        const std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
        return !gaveWay_;
    }

private:
    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<HeldFile*>(self)->bytes_.size());
    }
    static sf_count_t Tell(void* self) { return static_cast<HeldFile*>(self)->offset_; }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& file = *static_cast<HeldFile*>(self);
        const sf_count_t base = whence == SEEK_CUR ? file.offset_ : whence == SEEK_END ? Length(self) : 0;
        file.offset_ = std::clamp<sf_count_t>(base + offset, 0, Length(self));
        return file.offset_;
    }
    static sf_count_t Read(void* into, sf_count_t count, void* self) {
        auto& file = *static_cast<HeldFile*>(self);
        file.WaitAtGate();
        const sf_count_t taken = std::clamp<sf_count_t>(Length(self) - file.offset_, 0, count);
        std::memcpy(into, file.bytes_.data() + file.offset_, static_cast<std::size_t>(taken));
        file.offset_ += taken;
        return taken;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

    void WaitAtGate() {
        std::unique_lock lock(mutex_);
        if (!holding_) return;
        ++readsHeld_;
        changed_.notify_all();
        if (!changed_.wait_for(lock, kGateGivesWay, [this] { return !holding_; })) {
            gaveWay_ = true;
            holding_ = false;
        }
    }

    const std::vector<std::uint8_t> bytes_;
    sf_count_t offset_ = 0;  // used by whichever one thread reads the file
    SF_VIRTUAL_IO io_{&Length, &Seek, &Read, &Write, &Tell};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool gaveWay_ = false;
    int readsHeld_ = 0;
};

// While the music's next read is held, the output's mixing pass returns at once with the other sounds
// and silence for the music (an underrun, counted), and a change to another sound on the program's
// thread goes through. The read is let go only after both have returned.
TEST(MusicDecoding, MusicPlaysOnWhileAReadIsSlow) {
    HeldFile held(MakeWav(1, 16, kMixRate, Constant(0.5F, 4 * kMixRate)));
    SF_INFO info{};
    plat::detail::SndFilePtr file(held.Open(info));
    ASSERT_NE(file, nullptr);
    plat::detail::MixerCore core(kMixRate);  // as the SDL output makes it
    plat::detail::StreamVoice music(std::move(file), info);
    plat::WaveData wave;
    ASSERT_TRUE(plat::ParseWav(MakeWav(1, 16, kMixRate, Constant(0.25F, kMixRate)), wave).Ok());
    plat::detail::SoundVoice sound(plat::detail::ConvertSamples(wave));

    // Hold every read from now on, then move the music where nothing is decoded yet.
    held.Hold();
    {
        const auto lock = core.Lock();
        music.Seek(2.0);
        music.running = true;
        core.Activate(music);
        sound.playing = true;
        sound.looping = true;
        core.Activate(sound);
    }
    ASSERT_TRUE(held.WaitForAHeldRead()) << "the music's file is not read ahead of the mix";

    std::vector<float> mixed(2 * 1024, -1.0F);
    std::thread output([&] { core.Mix(mixed.data(), 1024); });
    {
        const auto lock = core.Lock();
        sound.volume = -600;
    }
    output.join();
    EXPECT_TRUE(held.Release()) << "the mix or the sound's change waited for the music's read";

    // Only the sound is heard, at the volume it had when the pass began or the one set meanwhile.
    const auto lock = core.Lock();
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        const bool soundOnly =
            std::abs(mixed[i] - 0.25F) < 1e-3F || std::abs(mixed[i] - 0.25F * plat::detail::Amplitude(-600)) < 1e-3F;
        ASSERT_TRUE(soundOnly) << "sample " << i << " is " << mixed[i];
    }
    EXPECT_EQ(music.Underruns(), 1);
    EXPECT_DOUBLE_EQ(music.Seconds(), 2.0);
    EXPECT_TRUE(music.running);
}

// Once the decoder catches up, the music goes on from where it waited: nothing of it was skipped while
// the output played silence for it.
TEST(MusicDecoding, AfterAnUnderrunTheMusicGoesOnWhereItWaited) {
    HeldFile held(MakeWav(1, 16, kMixRate, Constant(0.5F, 4 * kMixRate)));
    SF_INFO info{};
    plat::detail::SndFilePtr file(held.Open(info));
    ASSERT_NE(file, nullptr);
    plat::detail::MixerCore core(kMixRate);
    plat::detail::StreamVoice music(std::move(file), info);
    held.Hold();
    {
        const auto lock = core.Lock();
        music.Seek(2.0);
        music.running = true;
        core.Activate(music);
    }
    ASSERT_TRUE(held.WaitForAHeldRead());
    std::vector<float> mixed(2 * 64);
    core.Mix(mixed.data(), 64);
    EXPECT_EQ(audio_test::AudibleFrames(mixed), 0U);
    EXPECT_TRUE(held.Release());

    // Mix small passes until the music is heard (waiting at most kGateGivesWay for the decoder).
    const auto giveUp = std::chrono::steady_clock::now() + kGateGivesWay;
    std::size_t heard = 0;
    while (heard == 0 && std::chrono::steady_clock::now() < giveUp) {
        core.Mix(mixed.data(), 64);
        heard = audio_test::AudibleFrames(mixed);
        if (heard == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(heard, 0U);
    EXPECT_NEAR(mixed[0], 0.5F, 1e-3F);
    const auto lock = core.Lock();
    EXPECT_GE(music.Underruns(), 1);
    EXPECT_NEAR(music.Seconds(), 2.0 + static_cast<double>(heard) / kMixRate, 1e-9);
}

}  // namespace
