// Sound: slots loaded singly and in batches with their error blocks, the value mappings, play, stop,
// pause and resume, the duplicate pool, and the members' answers on slots that hold nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_engine.h"
#include "engine_thread.h"
#include "pylengine/sprite.h"

namespace {

using engine_audio_test::AudioEngine;
using engine_audio_test::kToneBytesPerSecond;
using engine_audio_test::SlotBuffer;
using engine_audio_test::SoundState;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kSeparator = "--------------------------------------";

// The status is a set of flags, so a looping buffer carries the playing bit together with the
// looping bit. Testing the one bit keeps the answer right for both kinds of play, where a
// comparison with the whole value would not.
bool IsPlaying(const plat::SoundBuffer& buffer) {
    return (buffer.GetStatus() & plat::kBufferStatusPlaying) != 0;
}

ENGINE_TEST(Sound, WithoutTheDeviceNothingLoadsPlaysOrLogs) {
    AudioEngine audio;
    // The file is there, so the refusals below come from the device that was never started and not
    // from a bad path.
    audio.WriteTone("s1.wav", 0.5);
    pyl::Sound& sound = audio.engine.Sound();
    EXPECT_FALSE(sound.Load(1, "s1.wav"));
    EXPECT_FALSE(sound.LoadBatch(1));
    sound.Play(1);
    sound.StopSound(1);
    sound.Volume(1, 50);
    sound.Pan(1, 20);
    sound.Frequency(1, 8000);
    sound.MSI_Init(2);
    sound.MSI_Play(1);
    sound.PauseSound();
    sound.ResumeSound();
    EXPECT_EQ(sound.Volume(1), 0);
    EXPECT_EQ(sound.Pan(1), 0);
    EXPECT_EQ(sound.Frequency(1), 0);
    EXPECT_EQ(sound.Position(1), 0);
    EXPECT_THAT(audio.Log(), IsEmpty());
}

ENGINE_TEST(Sound, StartUpOpensTheNullDeviceWhenHeadless) {
    AudioEngine audio;
    pyl::EngineContext& context = pyl::EngineContext::Current();
    // Called directly instead of through Start, so that its result and its log line can be
    // checked.
    EXPECT_TRUE(pyl::InitDirectSound(context, pyl::SessionLog(context)));
    EXPECT_THAT(audio.Log(), ElementsAre("Initializing Direct Sound"));
    EXPECT_TRUE(SoundState().SoundAvailable);
    // An assertion that ends the test, because the next line dereferences the device.
    ASSERT_NE(SoundState().Device, nullptr);
    EXPECT_EQ(SoundState().Device->Output(), plat::AudioOutput::Null);
}

ENGINE_TEST(Sound, LoadFillsASlotAndLogsWhatFails) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("shot.wav", 0.5);
    // In the usual WAV layout the RIFF header takes 12 bytes and the chunk header 8, so a cut at
    // 30 leaves 10 of the 16 bytes that describe the format.
    std::vector<std::uint8_t> cut = audio_test::MakeWav(1, 16, 22050, audio_test::Constant(0.1F, 100));
    cut.resize(30);  // ends inside the format chunk
    testing_support::WriteBytes(audio.dir / "cut.wav", cut);
    pyl::Sound& sound = audio.engine.Sound();

    EXPECT_TRUE(sound.Load(3, "shot.wav"));
    // Callers count slots from 1 and the table counts from 0, so slot 3 is entry 2.
    EXPECT_TRUE(SoundState().SoundSlotTable[2].Loaded);
    EXPECT_EQ(SlotBuffer(3).GetSize(), static_cast<std::uint32_t>(kToneBytesPerSecond / 2));
    EXPECT_THAT(audio.Log(), IsEmpty());

    // A failing load empties the slot it was meant to fill.
    EXPECT_FALSE(sound.Load(3, "cut.wav"));
    EXPECT_FALSE(SoundState().SoundSlotTable[2].Loaded);
    EXPECT_EQ(SoundState().SoundSlotTable[2].Buffer, nullptr);
    EXPECT_FALSE(sound.Load(4, "missing.wav"));
    // Both failures are compared in one go, which also fixes their order. A block runs from the
    // separator and the title through path, file name, error number and source to the description.
    EXPECT_THAT(audio.Log(),
                ElementsAre(kSeparator, "Error. (Sound.Load)", "Path=" + audio.Path(), "Filename=cut.wav",
                            std::to_string(plat::kAudioBadFormat), "pylplatform",
                            "Invalid WAV file: the format chunk is too short.",  //
                            kSeparator, "Error. (Sound.Load)", "Path=" + audio.Path(), "Filename=missing.wav",
                            std::to_string(plat::kAudioFileNotFound), "pylplatform", "The file was not found."));
}

// A plain TEST, because the cases bring their own context: each one runs in RunOnFreshContext, so
// slots filled by one case cannot pass for loaded in the next.
TEST(Sound, LoadBatchGoesOnPastMissingFilesAndStopsAtBrokenOnes) {
    struct Case {
        const char* name;
        const char* secondFile;  // what s2.wav holds: a tone, nothing, or a broken file
        bool result;
        std::vector<bool> loaded;
        std::vector<std::string> log;  // "{path}" stands for the engine's path
    };
    const std::string badFormat = std::to_string(plat::kAudioBadFormat);
    // A missing file costs its own slot and the batch goes on, so slot 3 is still filled. A broken
    // file ends the batch, so slot 3 stays empty although s3.wav is good. Either way the result is
    // false, and the two error blocks differ: the broken file's block has the error's number,
    // source and text but no path or file name.
    const std::vector<Case> cases = {
        {"all there", "tone", true, {true, true, true}, {}},
        {"second missing",
         "none",
         false,
         {true, false, true},
         {kSeparator, "Error. (Sound.LoadBatch)", "Path={path}", "Filename={path}s2.wav  : Not loaded."}},
        {"second broken",
         "broken",
         false,
         {true, false, false},
         {kSeparator, "Error. (Sound.LoadBatch)", badFormat, "pylplatform", "Invalid WAV file: no RIFF/WAVE header."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::RunOnFreshContext([&] {
            AudioEngine audio;
            audio.Start();
            audio.WriteTone("s1.wav", 0.1);
            // Written in all cases, so the state of slot 3 depends on whether the batch got that
            // far and not on the file.
            audio.WriteTone("s3.wav", 0.1);
            if (std::string(c.secondFile) == "tone") audio.WriteTone("s2.wav", 0.1);
            if (std::string(c.secondFile) == "broken") testing_support::WriteText(audio.dir / "s2.wav", "broken");
            EXPECT_EQ(audio.engine.Sound().LoadBatch(3), c.result);
            for (int slot = 1; slot <= 3; ++slot) {
                EXPECT_EQ(SoundState().SoundSlotTable[static_cast<std::size_t>(slot - 1)].Loaded, c.loaded[slot - 1])
                    << "slot " << slot;
            }
            std::vector<std::string> expected;
            for (std::string line : c.log) {
                // The engine's path is known only once the fixture exists, so the table holds a
                // placeholder of 6 characters and it is filled in here. The search starts again
                // from the front after each replacement, so it ends only as long as the path does
                // not itself contain the placeholder.
                for (std::size_t at; (at = line.find("{path}")) != std::string::npos;)
                    line.replace(at, 6, audio.Path());
                expected.push_back(line);
            }
            // The whole log is compared, so the case with nothing expected also proves that a good
            // batch writes nothing.
            EXPECT_EQ(audio.Log(), expected);
        });
    }
}

ENGINE_TEST(Sound, LoadBatchOfNothingAndOfMoreThanTheSlots) {
    AudioEngine audio;
    audio.Start();
    pyl::Sound& sound = audio.engine.Sound();
    // With no files asked for, none can fail, and the batch counts as a success.
    EXPECT_TRUE(sound.LoadBatch(0));
    for (int i = 1; i <= 64; ++i) audio.WriteTone("s" + std::to_string(i) + ".wav", 0.01);
    // The table has 64 slots. Asking for 66 gives false, yet the slots that do exist are still
    // filled, as the loop below checks.
    EXPECT_FALSE(sound.LoadBatch(66));
    for (const pyl::SoundSlot& slot : SoundState().SoundSlotTable) EXPECT_TRUE(slot.Loaded);
}

ENGINE_TEST(Sound, VolumePanAndFrequencyAreClampedAndMapped) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("a.wav", 0.5);
    pyl::Sound& sound = audio.engine.Sound();
    ASSERT_TRUE(sound.Load(1, "a.wav"));
    // A fresh slot reports 0 for both although it plays at full volume, centred.
    EXPECT_EQ(sound.Volume(1), 0);
    EXPECT_EQ(sound.Pan(1), 0);
    EXPECT_EQ(SlotBuffer(1).GetVolume(), 0);
    EXPECT_EQ(SlotBuffer(1).GetPan(), 0);

    // The three tables below share this type. For the frequency the stored column is an unused 0,
    // because the getter is compared with the device's value.
    struct Case {
        std::int32_t given;
        std::int32_t stored;
        std::int32_t device;
    };
    for (const Case c :
         {Case{150, 100, 0}, Case{100, 100, 0}, Case{37, 37, -6300}, Case{0, 0, -10000}, Case{-5, 0, -10000}}) {
        // The percentage is clamped to 0 to 100 first and then mapped to (volume - 100) * 100, so
        // 37 becomes -63 * 100 = -6300. The getter returns the clamped percentage, not the device
        // value.
        sound.Volume(1, c.given);
        EXPECT_EQ(sound.Volume(1), c.stored) << "volume " << c.given;
        EXPECT_EQ(SlotBuffer(1).GetVolume(), c.device) << "volume " << c.given;
    }
    for (const Case c : {Case{120, 100, 10000}, Case{50, 50, 0}, Case{25, 25, -5000}, Case{-3, 0, -10000}}) {
        // The pan is clamped the same way, but its centre is 50 and the mapping is (pan - 50) *
        // 200: 25 gives -25 * 200 = -5000, and 50 gives 0.
        sound.Pan(1, c.given);
        EXPECT_EQ(sound.Pan(1), c.stored) << "pan " << c.given;
        EXPECT_EQ(SlotBuffer(1).GetPan(), c.device) << "pan " << c.given;
    }
    for (const Case c : {Case{50, 0, 100}, Case{8000, 0, 8000}, Case{200000, 0, 100000}, Case{-1, 0, 100}}) {
        // Frequencies are kept within 100 to 100000 and otherwise passed on unchanged.
        sound.Frequency(1, c.given);
        EXPECT_EQ(sound.Frequency(1), c.device) << "frequency " << c.given;
    }
    // The last case left the frequency at 100, so 22050 can only come from the reset.
    sound.FrequencyReset(1);
    EXPECT_EQ(sound.Frequency(1), 22050);
}

ENGINE_TEST(Sound, PlayRestartsAtABytePositionOnceOrLooping) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("a.wav", 1.0);
    pyl::Sound& sound = audio.engine.Sound();
    ASSERT_TRUE(sound.Load(1, "a.wav"));

    sound.Play(1);
    audio.clock.Advance(100);
    // Positions are bytes, not milliseconds: 100 ms of the manual clock is a tenth of a second's
    // bytes.
    EXPECT_EQ(sound.Position(1), kToneBytesPerSecond / 10);
    EXPECT_FALSE(SoundState().SoundSlotTable[0].IsLooping);
    sound.Play(1, true, 1000);  // playing again restarts
    // The clock has not moved since the restart, so the position is exactly the start that was
    // asked for.
    EXPECT_EQ(sound.Position(1), 1000);
    EXPECT_EQ(SlotBuffer(1).GetStatus(), plat::kBufferStatusPlaying | plat::kBufferStatusLooping);
    EXPECT_TRUE(SoundState().SoundSlotTable[0].IsLooping);
    // The tone lasts 1.0 s, so this is one full round: 1000 plus the whole length wraps back to
    // 1000. Without looping the sound would have ended.
    audio.clock.Advance(1000);
    EXPECT_EQ(sound.Position(1), 1000);  // looped once round
    sound.Position(1, 3000);
    EXPECT_EQ(sound.Position(1), 3000);

    // A start past the end leaves the slot stopped.
    sound.Play(1, false, kToneBytesPerSecond);
    // The start equals the buffer's length, so the end itself already counts as past it. The
    // earlier looping sound does not go on either.
    EXPECT_FALSE(IsPlaying(SlotBuffer(1)));
    // Still true from the looping Play above: a start that fails does not overwrite the flag,
    // although this call asked for no looping.
    EXPECT_TRUE(SoundState().SoundSlotTable[0].IsLooping);

    // Muted, nothing new starts and the looping flag stays; what plays goes on.
    sound.Play(1, true);
    sound.Mute(true);
    EXPECT_TRUE(sound.Mute());
    sound.Play(1, false, 500);
    // The same request one level below Sound, to show that muting holds there too and not just in
    // Play.
    pyl::PlaySoundBufferAt(pyl::EngineContext::Current().Sound, 1, false, 500);
    EXPECT_TRUE(IsPlaying(SlotBuffer(1)));
    // The looping Play began at 0 and the clock stood still, so 500 could only come from one of
    // the muted calls.
    EXPECT_NE(sound.Position(1), 500);
    EXPECT_TRUE(SoundState().SoundSlotTable[0].IsLooping);
    sound.Mute(false);

    sound.StopSound(1);
    EXPECT_FALSE(IsPlaying(SlotBuffer(1)));
    // Stopping also rewinds, which is what lets pause and resume tell a stopped slot from one
    // underway.
    EXPECT_EQ(sound.Position(1), 0);
}

ENGINE_TEST(Sound, PauseAndResumeCarryOnlySoundsThatWereUnderway) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("a.wav", 1.0);
    audio.WriteTone("short.wav", 0.1);
    pyl::Sound& sound = audio.engine.Sound();
    ASSERT_TRUE(sound.Load(1, "a.wav"));
    ASSERT_TRUE(sound.Load(2, "a.wav"));
    ASSERT_TRUE(sound.Load(3, "short.wav"));
    sound.Play(1, true);
    sound.Play(2);
    sound.Play(3);
    // Longer than the 0.1 s sound and shorter than the 1.0 s ones, so slot 3 has ended while slots
    // 1 and 2 are still playing.
    audio.clock.Advance(200);
    sound.StopSound(2);  // stopped: position 0
    // Slot 3 played once and has finished: it reports position 0 and is not played again.
    EXPECT_EQ(sound.Position(3), 0);
    const std::int32_t paused = sound.Position(1);
    EXPECT_EQ(paused, kToneBytesPerSecond / 5);

    sound.PauseSound();
    EXPECT_FALSE(IsPlaying(SlotBuffer(1)));
    EXPECT_EQ(SoundState().SoundSlotTable[0].PausedPosition, paused);
    // Time passes while paused. A slot still running would be at 0.7 s by now, so the check after
    // the resume shows that it really stood still.
    audio.clock.Advance(500);
    sound.ResumeSound();
    EXPECT_EQ(sound.Position(1), paused);
    // The looping mode has to survive the pause as well as the position.
    EXPECT_EQ(SlotBuffer(1).GetStatus(), plat::kBufferStatusPlaying | plat::kBufferStatusLooping);
    EXPECT_FALSE(IsPlaying(SlotBuffer(2)));
    EXPECT_FALSE(IsPlaying(SlotBuffer(3)));

    // A second resume without a pause between restarts from the same remembered position.
    audio.clock.Advance(100);
    sound.ResumeSound();
    EXPECT_EQ(sound.Position(1), paused);
}

ENGINE_TEST(Sound, ThePoolPlaysDuplicatesInTurn) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("a.wav", 1.0);
    pyl::Sound& sound = audio.engine.Sound();
    ASSERT_TRUE(sound.Load(1, "a.wav"));
    // Set before the pool is used, so that the duplicate has a volume other than the default to
    // take over.
    sound.Volume(1, 50);

    sound.MSI_Play(1);  // no pool yet
    EXPECT_EQ(SoundState().PoolNext, 0);
    sound.MSI_Init(2);
    std::vector<std::int32_t> used;
    // PoolNext holds the number, counted from 1, of the entry used last, and 0 means none yet.
    // With two entries the third play wraps round and takes entry 1 again, cutting off its first
    // sound.
    for (int i = 0; i < 3; ++i) {
        sound.MSI_Play(1);
        used.push_back(SoundState().PoolNext);
        audio.clock.Advance(100);
    }
    EXPECT_THAT(used, ElementsAre(1, 2, 1));
    // These references point into the pool. MSI_Init sizes the pool anew further down, so they
    // must not be read after that call.
    const pyl::PoolEntry& first = SoundState().DuplicateSoundPool[0];
    const pyl::PoolEntry& second = SoundState().DuplicateSoundPool[1];
    EXPECT_TRUE(first.Loaded);
    EXPECT_TRUE(first.Buffer->SharesSamplesWith(SlotBuffer(1)));
    // A volume of 50 maps to (50 - 100) * 100 = -5000.
    EXPECT_EQ(first.Buffer->GetVolume(), -5000);  // the slot's volume at the time
    // The plays came at 0, 100 and 200 ms and the clock now stands at 300. Entry 1 was restarted
    // at 200 and has played 100 ms, while entry 2 has run since 100 and has played 200 ms.
    EXPECT_EQ(first.Buffer->GetCurrentPosition(), static_cast<std::uint32_t>(kToneBytesPerSecond / 10));
    EXPECT_EQ(second.Buffer->GetCurrentPosition(), static_cast<std::uint32_t>(2 * kToneBytesPerSecond / 10));
    EXPECT_TRUE(IsPlaying(*first.Buffer));
    EXPECT_TRUE(IsPlaying(*second.Buffer));

    // Pausing and resuming carries the pool too; StopAll stops it.
    sound.PauseSound();
    EXPECT_FALSE(IsPlaying(*second.Buffer));
    sound.ResumeSound();
    EXPECT_EQ(second.Buffer->GetCurrentPosition(), static_cast<std::uint32_t>(2 * kToneBytesPerSecond / 10));
    // The slot itself is started again so that StopAll has both a slot and the pool to stop.
    sound.Play(1, true);
    sound.StopAll();
    EXPECT_FALSE(IsPlaying(SlotBuffer(1)));
    EXPECT_FALSE(IsPlaying(*first.Buffer));
    EXPECT_FALSE(IsPlaying(*second.Buffer));

    // Muted or on an empty slot nothing is used up; a new pool starts empty.
    sound.Mute(true);
    sound.MSI_Play(1);
    sound.Mute(false);
    sound.MSI_Play(5);
    // Still 1 from the third play above, so neither call moved the pool on.
    EXPECT_EQ(SoundState().PoolNext, 1);
    sound.MSI_Init(3);
    EXPECT_EQ(SoundState().PoolNext, 0);
    EXPECT_EQ(SoundState().DuplicateSoundPool.size(), 3U);
    EXPECT_FALSE(SoundState().DuplicateSoundPool[0].Loaded);
}

ENGINE_TEST(Sound, SlotsOutsideTheTableOrEmptyAreLeftAlone) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("a.wav", 0.5);
    pyl::Sound& sound = audio.engine.Sound();
    // With a pool in place, MSI_Play in the loop is turned away because of the slot and not for
    // want of a pool.
    sound.MSI_Init(2);
    // Just below the table, negative, just past its 64 slots, far outside, and finally slot 2,
    // which exists but holds nothing.
    for (const std::int32_t index : {0, -1, 65, 100000, 2}) {
        SCOPED_TRACE(index);
        // Slot 2 is a valid place to load into, so loading there would succeed and it would no
        // longer be empty.
        if (index != 2) {
            EXPECT_FALSE(sound.Load(index, "a.wav"));
        }
        sound.Play(index, true, 0, 1);
        sound.StopSound(index);
        sound.Position(index, 10);
        sound.Volume(index, 50);
        sound.Pan(index, 50);
        sound.Frequency(index, 8000);
        sound.FrequencyReset(index);
        sound.PanFromSprite(index, 1);
        sound.MSI_Play(index, 1);
        // These functions take the index straight from the caller, so they need their own range
        // check and cannot lean on the one in Sound.
        pyl::PlaySoundBufferAt(pyl::EngineContext::Current().Sound, index, true, 0);
        pyl::StopSoundBuffer(pyl::EngineContext::Current().Sound, index);
        pyl::PlayPoolBufferAt(pyl::EngineContext::Current().Sound, index, false, 0);
        pyl::StopPoolBuffer(pyl::EngineContext::Current().Sound, index);
        EXPECT_EQ(sound.Position(index), 0);
        EXPECT_EQ(sound.Volume(index), 0);
        EXPECT_EQ(sound.Pan(index), 0);
        EXPECT_EQ(sound.Frequency(index), 0);
    }
    EXPECT_EQ(SoundState().PoolNext, 0);
    sound.MSI_Init(-4);
    // A negative size is treated as 0.
    EXPECT_EQ(SoundState().PoolSize, 0);
    EXPECT_THAT(audio.Log(), IsEmpty());
}

ENGINE_TEST(Sound, ReleaseDropsEveryBufferAndTheDevice) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("a.wav", 0.5);
    pyl::Sound& sound = audio.engine.Sound();
    ASSERT_TRUE(sound.Load(1, "a.wav"));
    sound.MSI_Init(1);
    // Fills the pool's one entry, so the release has a duplicate to drop as well as the slot.
    sound.MSI_Play(1);
    pyl::ReleaseSoundBuffers(pyl::EngineContext::Current().Sound);
    EXPECT_EQ(SoundState().Device, nullptr);
    EXPECT_EQ(SoundState().SoundSlotTable[0].Buffer, nullptr);
    // The pool keeps its entry and only the buffer goes, so indexing it here is still valid.
    EXPECT_EQ(SoundState().DuplicateSoundPool[0].Buffer, nullptr);
    // The file loaded before the release, so it is the missing device that makes this fail.
    EXPECT_FALSE(sound.Load(1, "a.wav"));
    sound.Play(1);
    sound.StopAll();
    EXPECT_EQ(sound.Position(1), 0);
}

ENGINE_TEST(Sound, PanFromSpriteFollowsTheSpriteAcrossTheScreen) {
    AudioEngine audio;
    audio.Start();
    audio.WriteTone("a.wav", 0.5);
    pyl::Sound& sound = audio.engine.Sound();
    ASSERT_TRUE(sound.Load(1, "a.wav"));
    // The pan is worked out against this width, so it is fixed here to make the expected numbers
    // hold: 256 of 1024 is 25 percent.
    pyl::EngineContext::Current().Device.ScreenWidth = 1024;
    pyl::Sprite& sprites = audio.engine.Sprite();
    sprites.Init(5);
    struct Case {
        float x;
        std::int32_t pan;
        std::int32_t device;
    };
    for (const Case c :
         {Case{256.0F, 25, -5000}, Case{1023.0F, 100, 10000}, Case{-40.0F, 0, -10000}, Case{2000.0F, 100, 10000}}) {
        sprites.X(2, c.x);
        // The pan goes through the same percentage and mapping as Pan: x 1023 is 99.9 percent,
        // rounded to 100, and gives 50 * 200 = 10000. Positions off the screen are clamped to its
        // edges.
        sound.PanFromSprite(1, 2);
        EXPECT_EQ(sound.Pan(1), c.pan) << "x " << c.x;
        EXPECT_EQ(SlotBuffer(1).GetPan(), c.device) << "x " << c.x;
    }
    // Play and MSI_Play pan first; the duplicate starts with the slot's new pan.
    sprites.X(3, 768.0F);
    // The last argument names the sprite to pan from: 768 of 1024 is 75 percent.
    sound.Play(1, false, 0, 3);
    EXPECT_EQ(sound.Pan(1), 75);
    sprites.X(3, 256.0F);
    sound.MSI_Init(1);
    sound.MSI_Play(1, 3);
    EXPECT_EQ(sound.Pan(1), 25);
    // The sprite moved to 25 percent before this play, so -5000 shows that the slot was panned
    // before its duplicate took over the settings. The other order would have left 75, which is
    // 5000.
    EXPECT_EQ(SoundState().DuplicateSoundPool[0].Buffer->GetPan(), -5000);
    // Init made 5 sprites, so 9 names none and the slot keeps its last pan.
    sound.PanFromSprite(1, 9);  // no such sprite
    EXPECT_EQ(sound.Pan(1), 25);
}

// The calculation takes just a position and a width, so it is tested without an engine.
TEST(Sound, PanFollowsTheScreenPosition) {
    struct Case {
        float x;
        std::int32_t width;
        std::int32_t pan;
    };
    // The two cases that land on a half fix the rounding: 128 of 1024 is 12.5 and gives 12, while
    // 384 of 1024 is 37.5 and gives 38, so halves go to the even neighbour. Plain rounding up
    // would give 13 for the first.
    for (const Case c :
         {Case{256.0F, 1024, 25}, Case{1023.0F, 1024, 100}, Case{-10.0F, 1024, 0}, Case{5000.0F, 1024, 100},
          Case{128.0F, 1024, 12}, Case{384.0F, 1024, 38}, Case{400.0F, 800, 50}}) {
        EXPECT_EQ(pyl::PanPercentFromX(c.x, c.width), c.pan) << c.x << " of " << c.width;
    }
}

}  // namespace
