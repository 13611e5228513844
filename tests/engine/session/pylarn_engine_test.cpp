// The root object: session values, service properties, the session start and end in the log, and the
// per-thread context that root objects share.
#include "pylengine/pylarn_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/helpers.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "own_thread.h"
#include "pylengine/pylengine.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/system/clock.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace {

using engine_test::Dated;
using engine_test::LogLines;
using testing::ElementsAre;
using testing_support::TempDir;

// An environment variable set for a scope; what was there before comes back at its end.
class ScopedVariable {
public:
    // The old value is copied into a string at once, because the pointer getenv returns may no
    // longer be valid after a later setenv of the same name.
    explicit ScopedVariable(const char* name) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    // A variable that was set to an empty string comes back empty, and one that was not set at all
    // is removed again; the two cases are different to code that reads the environment.
    ~ScopedVariable() {
        if (saved_) {
            setenv(name_.c_str(), saved_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    // The last argument makes setenv replace an existing value. The method is const because it
    // changes the process environment and no member, so the tests can hold const objects.
    void Set(const std::string& value) const { setenv(name_.c_str(), value.c_str(), 1); }

private:
    std::string name_;
    // Holds no value when the variable was not set at construction, which an empty string could
    // not tell apart from a variable set to nothing.
    std::optional<std::string> saved_;
};

ENGINE_TEST(PylarnEngine, PathEndsWithASlashAfterEveryAssignmentButAnEmptyOne) {
    pyl::PylarnEngine engine;
    EXPECT_EQ(engine.Path(), "");
    struct Case {
        const char* assigned;
        const char* read;
    };
    // The cases run in this order on one engine, so the empty assignment comes while the path is
    // "/srv/game/" and must clear it, not just leave a fresh path empty.
    const Case cases[] = {
        {"/srv/game", "/srv/game/"}, {"/srv/game/", "/srv/game/"}, {"", ""},  // empty: unset, not the root
        {"media\\", "media\\/"},                                              // a backslash is not the separator here
        {"relative", "relative/"},
    };
    for (const Case& c : cases) {
        engine.Path(c.assigned);
        EXPECT_EQ(engine.Path(), c.read) << "assigned \"" << c.assigned << "\"";
    }
}

ENGINE_TEST(PylarnEngine, Version) {
    const pyl::PylarnEngine engine;
    EXPECT_EQ(engine.PylVersion(), "2.2.9");
    EXPECT_EQ(engine.PylVersionVal(), 229);
}

ENGINE_TEST(PylarnEngine, InitializeAndTerminateLogTheSession) {
    TempDir dir;
    pyl::PylarnEngine engine;
    // The path is set before the session starts, so that the start lines too land in data.log
    // inside the scratch folder.
    engine.Path(dir.Path().string());
    EXPECT_TRUE(engine.Initialize());
    engine.Log("from the program");
    engine.Terminate();
    // ElementsAre fixes both the number and the order of the lines. The separator is matched bare,
    // without a date, and the version's dots are escaped because the text is a pattern.
    EXPECT_THAT(LogLines(dir / "data.log"),
                ElementsAre("--------------------------------------", Dated("Pylarn Engine V2\\.2\\.9"),
                            Dated("Session: Start"), Dated("from the program"),
                            Dated("Terminating Pylarn Engine Session"), Dated("Session: End")));
}

ENGINE_TEST(PylarnEngine, TerminateWithoutInitializeStillLogsBothLines) {
    TempDir dir;
    pyl::PylarnEngine engine;
    engine.Path(dir.Path().string());
    engine.Log("first", true);
    // Ending twice is allowed: each call writes its own pair of lines, and with no Initialize
    // before it the log has no separator or version line.
    engine.Terminate();
    engine.Terminate();
    EXPECT_THAT(LogLines(dir / "data.log"),
                ElementsAre(Dated("first"), Dated("Terminating Pylarn Engine Session"), Dated("Session: End"),
                            Dated("Terminating Pylarn Engine Session"), Dated("Session: End")));
}

ENGINE_TEST(PylarnEngine, InitializeWritesTheDisplayDefaultsButKeepsTheAdapter) {
    pyl::PylarnEngine engine;
    engine.LogState(false);
    // The reference is held across Initialize, so the checks below also need the settings to be
    // rewritten in place in this thread's context.
    pyl::DeviceSettings& device = pyl::EngineContext::Current().Device;
    // Most of these values differ from the defaults expected below, so the later checks show that
    // Initialize overwrote them; only the adapter must come through unchanged.
    device.Adapter = 2;
    device.ScreenWidth = 1024;
    device.Windowed = true;
    device.PresentImmediately = true;
    device.MaxTextures = 10;
    engine.Initialize();
    EXPECT_EQ(device.Adapter, 2);
    EXPECT_EQ(device.ScreenWidth, 640);
    EXPECT_EQ(device.ScreenHeight, 480);
    EXPECT_EQ(device.ColorBitDepth, 16);
    EXPECT_EQ(device.DepthStencilFormat, 80);
    EXPECT_EQ(device.MaxTextures, 32);
    EXPECT_EQ(device.RefreshRate, 0);
    EXPECT_TRUE(device.ShowLogo);
    EXPECT_FALSE(device.Windowed);
    EXPECT_FALSE(device.PresentImmediately);  // vsync on
    EXPECT_FALSE(device.EnableDepthStencil);
    EXPECT_FALSE(device.TripleBufferedGraphics);
    EXPECT_FALSE(device.FullScreenMouseModeExclusive);
}

ENGINE_TEST(PylarnEngine, ServicePropertiesCreateOnDemandAndCanBeReplaced) {
    pyl::PylarnEngine engine;
    engine.LogState(false);
    pyl::Timer& first = engine.Timer();  // read while empty: an object is made
    EXPECT_EQ(&engine.Timer(), &first);

    // This pointer keeps the sprite alive to the end of the test, so its address cannot be reused
    // by a new object and the address comparisons below stay meaningful.
    auto own = std::make_shared<pyl::Sprite>();
    engine.Sprite(own);
    EXPECT_EQ(&engine.Sprite(), own.get());

    engine.Initialize();  // every property gets a new object
    EXPECT_NE(&engine.Sprite(), own.get());
    engine.Sprite(own);
    engine.Terminate();  // every property is emptied
    // A count of one means that the engine gave up its share. The next read then makes a new
    // sprite, as with the timer above.
    EXPECT_EQ(own.use_count(), 1);
    EXPECT_NE(&engine.Sprite(), own.get());
}

ENGINE_TEST(PylarnEngine, RootObjectsOfOneThreadShareTheContext) {
    TempDir dir;
    pyl::PylarnEngine one;
    pyl::PylarnEngine two;
    one.Path(dir.Path().string());
    one.Delta(2.5F);
    one.LogState(false);
    one.BypassRenderStateReset(true);
    // The timer is set up through one root object, configured through the other and read back
    // through the first, which works only if both reach the same Timer.
    one.Timer().Init(3);
    EXPECT_EQ(two.Path(), one.Path());
    EXPECT_EQ(two.Delta(), 2.5F);
    EXPECT_FALSE(two.LogState());
    EXPECT_TRUE(two.BypassRenderStateReset());
    two.Timer().Configure(2, 100);
    EXPECT_TRUE(one.Timer().Enabled(2));
    // The direction is written straight into the context. Its numbers are not checked here, only
    // that both root objects read the same ones.
    pyl::SetDirectionVector(pyl::EngineContext::Current(), 90, 2);
    EXPECT_EQ(one.Rx(), two.Rx());
    EXPECT_EQ(one.Ry(), two.Ry());
}

TEST(PylarnEngine, EachThreadHasItsOwnContext) {
    testing_support::RunOnOwnThread([] {
        // Reading the context first shows its bare state; constructing the root object is what
        // turns logging on, as the next check sees.
        EXPECT_FALSE(pyl::EngineContext::Current().Log.LogState);  // all false before a root object exists
        pyl::PylarnEngine engine;
        EXPECT_TRUE(engine.LogState());
        engine.Path("/srv/one");
        engine.Delta(3);
    });
    // The path and delta given in the first thread must not show here: this thread starts from an
    // empty path and a delta of zero.
    testing_support::RunOnOwnThread([] {
        const pyl::PylarnEngine engine;
        EXPECT_EQ(engine.Path(), "");
        EXPECT_EQ(engine.Delta(), 0.0F);
        EXPECT_FALSE(engine.BypassRenderStateReset());
    });
}

ENGINE_TEST(PylarnEngine, TickReadsTheClockEachTime) {
    plat::ManualClock clock(5000);
    const pyl::PylarnEngine engine;
    EXPECT_EQ(engine.Tick(), 5000);
    clock.Advance(16);
    EXPECT_EQ(engine.Tick(), 5016);
    // The clock is moved backwards and below zero to show that Tick passes the reading on as it
    // is, without clamping it or keeping the highest value.
    clock.Set(-7);
    EXPECT_EQ(engine.Tick(), -7);
}

// Each session start takes the run settings from the environment as it is at that start, not as it was
// at the process's first: a second engine in one process plays its own script from its own seed on its
// own clock, and a start with the first settings again repeats the first start number for number.
ENGINE_TEST(PylarnEngine, EverySessionStartReadsTheRunSettingsAfresh) {
    TempDir dir;
    const std::string threeFrames = dir / "three.txt";
    const std::string fiveFrames = dir / "five.txt";
    // One line per frame here, three in all, while the single line "wait 5" in the other script
    // stands for five frames.
    testing_support::WriteText(threeFrames, "-\n-\npress Space\n");
    testing_support::WriteText(fiveFrames, "wait 5\n");
    const ScopedVariable seed("PYL_RANDOM_SEED");
    const ScopedVariable script("PYL_INPUT_SCRIPT");
    const ScopedVariable frame("PYL_FRAME_MS");

    struct Settings {
        const char* Seed;
        std::string Script;
        const char* FrameMs;
    };
    struct Session {
        std::vector<float> Numbers;
        std::size_t Frames = 0;
        std::int32_t FrameStep = 0;
        // Starts at -1, so that the expected tick of 0 can only come from a real reading.
        std::int32_t TickAtStart = -1;
    };
    const auto start = [&](const Settings& settings) {
        // The three variables must be set before Initialize, which is where the session reads
        // them.
        seed.Set(settings.Seed);
        script.Set(settings.Script);
        frame.Set(settings.FrameMs);
        pyl::PylarnEngine engine;
        engine.Path(dir.Path().string());
        EXPECT_TRUE(engine.Initialize());
        engine.Lib().RandomizeSeed();
        Session session;
        plat::Random& random = pyl::CoreContext::Current().Random;
        for (int i = 0; i < 8; ++i) session.Numbers.push_back(pyl::NextRandom(random));
        // Read before any frame passes, so the count is the whole length of the script.
        session.Frames = plat::InputScript().QueuedFrames();
        session.FrameStep = plat::FrameClockStepMs();
        session.TickAtStart = engine.Tick();
        // With a 20 ms step this moves the clock on by 60 ms, so a tick of 0 at the next start
        // shows that the clock began again and did not run on.
        for (int i = 0; i < 3; ++i) plat::AdvanceFrameClock();  // as three presented frames would
        engine.Terminate();
        return session;
    };
    const Settings firstSettings{"11", threeFrames, "20"};
    const Session first = start(firstSettings);
    const Session second = start({"12", fiveFrames, "5"});
    // The first settings return after a session with others, so equal numbers here mean that
    // nothing of the second session's seed or draws is left over.
    const Session again = start(firstSettings);
    EXPECT_EQ(first.Frames, 3U);
    EXPECT_EQ(second.Frames, 5U);
    EXPECT_EQ(again.Frames, 3U);
    EXPECT_NE(second.Numbers, first.Numbers);
    EXPECT_EQ(again.Numbers, first.Numbers);
    EXPECT_EQ(first.FrameStep, 20);
    EXPECT_EQ(second.FrameStep, 5);
    EXPECT_EQ(again.FrameStep, 20);
    for (const Session* session : {&first, &second, &again}) EXPECT_EQ(session->TickAtStart, 0);

    // The change takes effect only at a session start, hence the extra engine below; a step of 0
    // then shows that the frame clock is off.
    frame.Set("");  // the real clock again for whatever runs next in this process
    pyl::PylarnEngine engine;
    engine.Path(dir.Path().string());
    EXPECT_TRUE(engine.Initialize());
    EXPECT_EQ(plat::FrameClockStepMs(), 0);
    engine.Terminate();
    // The script variable still names the three-frame script during that last start, so the queue
    // is emptied here to keep its input out of later tests.
    plat::InputScript().Reset();
}

}  // namespace
