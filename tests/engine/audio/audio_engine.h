// Shared set-up of the engine audio tests: an engine with its media folder in a scratch folder, a
// manual clock that drives the null sound device, WAV files written on demand, and the session log
// read back without its date and time prefixes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../../platform/audio/audio_fixtures.h"
#include "core/session_log.h"
#include "engine_support.h"
#include "pylengine/music.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylplatform/system/clock.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace engine_audio_test {

// Tone files are 16-bit mono at 22050 Hz: 44100 bytes a second, 4410 bytes every 100 ms of the clock.
inline constexpr int kToneRate = 22050;
inline constexpr int kToneBytesPerSecond = 2 * kToneRate;

struct AudioEngine {
    AudioEngine() {
        setenv("PYL_HEADLESS", "1", 1);
        engine.Path(dir.Path().string());
    }

    // The engine's sound and music start-up, as the display start-up runs it.
    void Start() {
        pyl::EngineContext& context = pyl::EngineContext::Current();
        pyl::InitDirectSound(context, pyl::SessionLog(context));
        pyl::InitMusicDefaults(context.Music, pyl::SessionLog(context));
        ClearLog();
    }

    void WriteTone(const std::string& name, double seconds) const {
        testing_support::WriteBytes(
            dir / name,
            audio_test::MakeWav(1, 16, kToneRate, audio_test::Constant(0.25F, static_cast<int>(seconds * kToneRate))));
    }

    void ClearLog() const { std::remove((dir / "data.log").c_str()); }

    // The log's lines, each without CR LF and without the date and time a dated line starts with.
    std::vector<std::string> Log() const { return engine_test::UndatedLogLines(dir / "data.log"); }

    std::string Path() const { return dir.Path().string() + "/"; }

    testing_support::TempDir dir;
    plat::ManualClock clock;
    pyl::PylarnEngine engine;
};

inline pyl::SoundState& SoundState() {
    return pyl::EngineContext::Current().Sound;
}
inline pyl::MusicState& MusicState() {
    return pyl::EngineContext::Current().Music;
}

// The once-a-second end-of-track check, as the frame cycle runs it.
inline void CheckMusicEnd() {
    pyl::EngineContext& context = pyl::EngineContext::Current();
    pyl::CheckMusicEnd(context, context.Settings, pyl::SessionLog(context));
}

// The platform buffer of sound slot `slot` (1 to 64).
inline plat::SoundBuffer& SlotBuffer(int slot) {
    return *SoundState().SoundSlotTable[static_cast<std::size_t>(slot - 1)].Buffer;
}

}  // namespace engine_audio_test
