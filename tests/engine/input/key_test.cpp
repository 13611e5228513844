// Key: pressed and polled keys, pressed-once latches per object, auto-repeat on Delta, key names, and
// the waits, which must always come back.
#include "pylengine/key.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_thread.h"
#include "input_fixture.h"

namespace {

using engine_input_test::InputEngine;
using plat::ScriptAction;

plat::ScriptInput& KeyScript() {
    return InputEngine::Script();
}

ENGINE_TEST(Key, PressedAnswersFromTheLastPollWhilePollReadsAtOnce) {
    InputEngine input;
    input.Start();
    pyl::Key& key = input.engine.Key();
    KeyScript().Press(plat::kKeyEscape);
    EXPECT_FALSE(key.Pressed(plat::kKeyEscape));
    EXPECT_TRUE(key.Poll(plat::kKeyEscape));
    KeyScript().Release(plat::kKeyEscape);
    EXPECT_TRUE(key.Pressed(plat::kKeyEscape));
    input.Frame();
    EXPECT_FALSE(key.Pressed(plat::kKeyEscape));
}

ENGINE_TEST(Key, PressedOnceLatchesPerObject) {
    InputEngine input;
    input.Start();
    pyl::Key first;
    pyl::Key second;
    KeyScript().Press(plat::kKeyEnter);
    input.Frame();
    EXPECT_TRUE(first.PressedOnce(plat::kKeyEnter));
    EXPECT_FALSE(first.PressedOnce(plat::kKeyEnter));
    // Another Key object reports the same press once more on its own.
    EXPECT_TRUE(second.PressedOnce(plat::kKeyEnter));
    for (int frame = 0; frame < 50; ++frame) {
        input.Frame();
        EXPECT_FALSE(first.PressedOnce(plat::kKeyEnter));
    }
    KeyScript().Release(plat::kKeyEnter);
    input.Frame();
    EXPECT_FALSE(first.PressedOnce(plat::kKeyEnter));
    KeyScript().Press(plat::kKeyEnter);
    input.Frame();
    EXPECT_TRUE(first.PressedOnce(plat::kKeyEnter));
}

ENGINE_TEST(Key, OkToFireRepeatsOnTheFrameStep) {
    InputEngine input;
    input.Start();
    pyl::Key& key = input.engine.Key();
    key.SetOkToFire(plat::kKeySpace, 500.0F, 100.0F);
    KeyScript().Press(plat::kKeySpace);
    std::vector<int> fired;
    for (int frame = 1; frame <= 72; ++frame) {
        input.Frame(10.0F);
        if (key.OkToFire(plat::kKeySpace)) fired.push_back(frame);
    }
    EXPECT_THAT(fired, testing::ElementsAre(1, 61, 72));
    // A key never set up fires every frame it is held; a key that is up never.
    KeyScript().Press(plat::kKeyF1);
    input.Frame();
    EXPECT_TRUE(key.OkToFire(plat::kKeyF1));
    EXPECT_TRUE(key.OkToFire(plat::kKeyF1));
    EXPECT_FALSE(key.OkToFire(plat::kKeyF2));
}

ENGINE_TEST(Key, ScanNamesTheLastDownKeyOfTheTable) {
    struct Case {
        std::vector<int> down;
        std::string name;
    };
    const Case cases[] = {
        {{}, ""},
        {{plat::kKeyA}, "A"},
        {{plat::kKeyZ}, "Z"},
        {{plat::kKey0}, "0"},
        {{plat::kKeyPad7}, "7"},
        {{plat::kKeyA, plat::kKeyPad5}, "5"},  // the keypad rows come after the letters
        {{plat::kKeyEnter, plat::kKeyPadEnter}, "RETURN"},
        {{plat::kKeyEscape}, "ESC"},
        {{plat::kKeyBackspace}, "BACK"},
        {{plat::kKeyPause}, "PAUSE"},
        {{plat::kKeySpace}, " "},
        {{plat::kKeyInsert}, "INSERT"},
        {{plat::kKeyDelete, plat::kKeyInsert}, "DELETE"},
        {{plat::kKeyF1}, ""},  // not in the table
        {{plat::kKeyUp, plat::kKeyLeftShift}, ""},
    };
    InputEngine input;
    input.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.name + "\"");
        KeyScript().Reset();
        for (const int code : c.down) KeyScript().Press(code);
        input.Frame();
        EXPECT_EQ(input.engine.Key().Scan(), c.name);
    }
}

ENGINE_TEST(Key, TheNameTableHoldsItsFiftyFourKeys) {
    EXPECT_EQ(pyl::kKeyNameTable.size(), 54U);
    EXPECT_EQ(pyl::kKeyNameTable[0].KeyCode, 30);
    EXPECT_EQ(pyl::kKeyNameTable[25].KeyCode, 44);
    EXPECT_EQ(pyl::kKeyNameTable[36].KeyCode, 82);
    EXPECT_EQ(pyl::kKeyNameTable[49].KeyCode, 197);
    EXPECT_EQ(pyl::kKeyNameTable[53].KeyCode, 211);
    EXPECT_EQ(pyl::kKeyNameTable[53].Name, "DELETE");
}

ENGINE_TEST(Key, ClearWaitsForTheReleaseThenClearsTheLatch) {
    InputEngine input;
    input.Start();
    pyl::Key& key = input.engine.Key();
    KeyScript().Press(plat::kKeyS);
    input.Frame();
    ASSERT_TRUE(key.PressedOnce(plat::kKeyS));
    // Released after three rounds of window events.
    KeyScript().QueueFrame({});
    KeyScript().QueueFrame({});
    KeyScript().QueueFrame({ScriptAction::Release(plat::kKeyS)});
    KeyScript().QueueFrame({});
    const std::int32_t before = input.clock.Now();
    key.Clear(plat::kKeyS);
    EXPECT_EQ(KeyScript().QueuedFrames(), 0U);
    EXPECT_FALSE(key.Pressed(plat::kKeyS));
    // Each round gives up the processor for a millisecond, which moves the manual clock.
    EXPECT_EQ(input.clock.Now() - before, 4);
    KeyScript().Press(plat::kKeyS);
    input.Frame();
    EXPECT_TRUE(key.PressedOnce(plat::kKeyS));

    // A key that is up: one read and one round, and the latch is cleared all the same.
    KeyScript().Release(plat::kKeyS);
    KeyScript().QueueFrame({});
    KeyScript().QueueFrame({});
    key.Clear(plat::kKeyS);
    EXPECT_EQ(KeyScript().QueuedFrames(), 1U);
    KeyScript().Press(plat::kKeyS);
    input.Frame();
    EXPECT_TRUE(key.PressedOnce(plat::kKeyS));
}

ENGINE_TEST(Key, ClearComesBackWhenNoKeyCanChangeAnyMore) {
    InputEngine input;
    input.Start();
    pyl::Key& key = input.engine.Key();
    KeyScript().Press(plat::kKeyQ);
    input.Frame();
    ASSERT_TRUE(key.PressedOnce(plat::kKeyQ));
    // The script runs out with the key held: the wait ends instead of hanging, and the latch stays, since
    // the key was never seen up.
    KeyScript().QueueFrame({});
    key.Clear(plat::kKeyQ);
    EXPECT_TRUE(key.Pressed(plat::kKeyQ));
    EXPECT_FALSE(key.PressedOnce(plat::kKeyQ));

    // Without a keyboard nothing is down: Clear returns and Wait gives "".
    pyl::ReleaseDirectInput(pyl::EngineContext::Current().Input);
    key.Clear(plat::kKeyQ);
    EXPECT_EQ(key.Wait(), "");
}

ENGINE_TEST(Key, WaitReturnsTheLastHeldTableKeyAfterItsRelease) {
    InputEngine input;
    input.Start();
    pyl::Key& key = input.engine.Key();
    // Nothing for two rounds, then A and B are held together and released one after the other.
    KeyScript().QueueFrame({});
    KeyScript().QueueFrame(
        {ScriptAction::Press(plat::kKeyA), ScriptAction::Press(plat::kKeyB), ScriptAction::Press(plat::kKeyF5)});
    KeyScript().QueueFrame({});
    KeyScript().QueueFrame({ScriptAction::Release(plat::kKeyA)});
    KeyScript().QueueFrame({});
    KeyScript().QueueFrame({ScriptAction::Release(plat::kKeyB)});
    KeyScript().QueueFrame({});
    EXPECT_EQ(key.Wait(), "B");
    EXPECT_EQ(KeyScript().QueuedFrames(), 0U);
    EXPECT_FALSE(key.Pressed(plat::kKeyA));
    EXPECT_FALSE(key.Pressed(plat::kKeyB));

    KeyScript().QueueFrame({ScriptAction::Press(plat::kKeySpace)});
    KeyScript().QueueFrame({ScriptAction::Release(plat::kKeySpace)});
    KeyScript().QueueFrame({});
    EXPECT_EQ(key.Wait(), " ");

    // Keys outside the table are not waited for; once the script runs out the wait gives up with "".
    KeyScript().QueueFrame({ScriptAction::Press(plat::kKeyF5)});
    KeyScript().QueueFrame({});
    EXPECT_EQ(key.Wait(), "");
}

ENGINE_TEST(Key, EveryMemberChecksItsKeyCode) {
    InputEngine input;
    input.Start();
    KeyScript().Press(0);
    input.Frame();
    pyl::Key key;
    for (const int code : {-1, 256, 100000}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(key.Pressed(code));
        EXPECT_FALSE(key.Poll(code));
        EXPECT_FALSE(key.PressedOnce(code));
        key.SetOkToFire(code, 1.0F, 1.0F);
        EXPECT_FALSE(key.OkToFire(code));
        key.Clear(code);
    }
}

}  // namespace
