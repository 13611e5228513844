// GamePad: absent and present pads, the digital directions, the pad chosen by each member, buttons with
// their per-object latches, and a pad that stops answering.
#include "pylengine/game_pad.h"

#include <gtest/gtest.h>

#include "engine_thread.h"
#include "input_fixture.h"

namespace {

using engine_input_test::InputEngine;

// Callable without an object because InputEngine::Script() is static. The tests still create their
// InputEngine first, then script the devices.
plat::ScriptInput& Script() {
    return InputEngine::Script();
}

// Having no pads is not a failed read, so Poll answers true here. X must answer 0 for an absent
// pad without converting the raw 0, which would count as a full push to -1.
ENGINE_TEST(GamePad, WithoutPadsEverythingReadsZero) {
    InputEngine input;
    input.Start();
    pyl::GamePad& pad = input.engine.GamePad();
    EXPECT_EQ(pad.PadTotal(), 0);
    EXPECT_TRUE(pad.Poll());
    EXPECT_EQ(pad.Xpos(1), 0);
    EXPECT_EQ(pad.X(1), 0);
    EXPECT_EQ(pad.X(2), 0);
    EXPECT_EQ(pad.Button(1, 0), 0);
    EXPECT_EQ(pad.Pad1ButtonTotal(), 0);
}

// The pad is connected before Start because start-up is when pads are looked for.
ENGINE_TEST(GamePad, AxesTurnIntoDirectionsAtFourAndSixThousand) {
    struct Case {
        std::int32_t axis;
        std::int32_t direction;
    };
    // Both limits belong to the middle zone: 3999 gives -1, 4000 to 6000 give 0 and 6001 gives 1.
    // The outer cases, 0 and 10000, are the ends of the axis range.
    const Case cases[] = {{0, -1}, {3999, -1}, {4000, 0}, {5000, 0}, {6000, 0}, {6001, 1}, {10000, 1}};
    InputEngine input;
    const plat::DeviceInstance device = Script().ConnectPad(plat::DeviceType::GamePad, 14);
    input.Start();
    pyl::GamePad& pad = input.engine.GamePad();
    EXPECT_EQ(pad.PadTotal(), 1);
    EXPECT_EQ(pad.Pad1ButtonTotal(), 14);
    // Before the first Poll nothing has been read.
    EXPECT_EQ(pad.Xpos(1), 0);
    ASSERT_TRUE(pad.Poll());
    EXPECT_EQ(pad.Xpos(1), 5000);  // at rest
    EXPECT_EQ(pad.X(1), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        Script().SetPadAxis(device, plat::PadAxis::X, c.axis);
        Script().SetPadAxis(device, plat::PadAxis::Y, c.axis);
        Script().SetPadAxis(device, plat::PadAxis::Z, c.axis);
        Script().SetPadAxis(device, plat::PadAxis::RZ, c.axis);
        ASSERT_TRUE(pad.Poll());
        EXPECT_EQ(pad.Xpos(1), c.axis);
        EXPECT_EQ(pad.Ypos(1), c.axis);
        EXPECT_EQ(pad.Zpos(1), c.axis);
        EXPECT_EQ(pad.RZpos(1), c.axis);
        EXPECT_EQ(pad.X(1), c.direction);
        EXPECT_EQ(pad.Y(1), c.direction);
        EXPECT_EQ(pad.Z(1), c.direction);
        EXPECT_EQ(pad.RZ(1), c.direction);
    }
    // Only the last Poll counts: without a new one the answers stay.
    Script().SetPadAxis(device, plat::PadAxis::X, 0);
    // The last case left the axis at 10000, so 1 is the polled answer; reading the pad live would
    // give -1.
    EXPECT_EQ(pad.X(1), 1);
}

// The two pads are pushed to opposite ends of X, so the sign tells which one answered: -1 is pad
// one, 1 is pad two.
ENGINE_TEST(GamePad, DigitalMembersTakePadTwoForAnyIndexButOneWhileRawMembersCheckIt) {
    InputEngine input;
    const plat::DeviceInstance first = Script().ConnectPad();
    const plat::DeviceInstance second = Script().ConnectPad();
    Script().SetPadAxis(first, plat::PadAxis::X, 0);
    Script().SetPadAxis(second, plat::PadAxis::X, 10000);
    input.Start();
    pyl::GamePad& pad = input.engine.GamePad();
    EXPECT_EQ(pad.PadTotal(), 2);
    ASSERT_TRUE(pad.Poll());
    EXPECT_EQ(pad.X(1), -1);
    EXPECT_EQ(pad.X(2), 1);
    EXPECT_EQ(pad.X(0), 1);
    EXPECT_EQ(pad.X(3), 1);
    EXPECT_EQ(pad.Xpos(2), 10000);
    // Pad two holds 10000 on X, so the 0 from Xpos shows that a bad index does not fall through to
    // pad two as it does in X.
    for (const int index : {0, 3, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(pad.Xpos(index), 0);
        EXPECT_EQ(pad.Ypos(index), 0);
        EXPECT_EQ(pad.Zpos(index), 0);
        EXPECT_EQ(pad.RZpos(index), 0);
        EXPECT_EQ(pad.Button(index, 0), 0);
        EXPECT_FALSE(pad.ButtonPressedOnce(index, 0));
    }
}

ENGINE_TEST(GamePad, WithOnePadOnlyPadOneIsRead) {
    InputEngine input;
    const plat::DeviceInstance device = Script().ConnectPad();
    Script().SetPadAxis(device, plat::PadAxis::Y, 10000);
    input.Start();
    pyl::GamePad& pad = input.engine.GamePad();
    ASSERT_TRUE(pad.Poll());
    EXPECT_EQ(pad.Y(1), 1);
    // Index 2 selects the absent pad two and gives 0; it does not fall back to pad one, which
    // would give 1.
    EXPECT_EQ(pad.Y(2), 0);
    EXPECT_EQ(pad.Ypos(2), 0);
    EXPECT_EQ(pad.Pad2ButtonTotal(), 0);
}

// With 32 buttons, index 31 is the last valid one and 32 is the first outside.
ENGINE_TEST(GamePad, ButtonsGiveTheirByteAndReportEachPressOncePerObject) {
    InputEngine input;
    const plat::DeviceInstance device = Script().ConnectPad(plat::DeviceType::GamePad, 32);
    input.Start();
    pyl::GamePad& pad = input.engine.GamePad();
    // This object never polls. It sees the state read by the other object's Poll but keeps its own
    // latches, so it can still report a press the first object has already reported.
    pyl::GamePad other;
    Script().PressPadButton(device, 31);
    ASSERT_TRUE(pad.Poll());
    EXPECT_EQ(pad.Button(1, 31), 128);
    EXPECT_TRUE(pad.ButtonPressed(1, 31));
    EXPECT_FALSE(pad.ButtonPressed(1, 30));
    EXPECT_TRUE(pad.ButtonPressedOnce(1, 31));
    EXPECT_FALSE(pad.ButtonPressedOnce(1, 31));
    EXPECT_TRUE(other.ButtonPressedOnce(1, 31));
    ASSERT_TRUE(pad.Poll());
    EXPECT_FALSE(pad.ButtonPressedOnce(1, 31));
    // Seen up after a Poll, the next press counts again.
    Script().ReleasePadButton(device, 31);
    // The release needs a Poll of its own. Without it, the next Poll would find the button down
    // again, just like a continued hold, and no new press would be reported.
    ASSERT_TRUE(pad.Poll());
    EXPECT_FALSE(pad.ButtonPressedOnce(1, 31));
    Script().PressPadButton(device, 31);
    ASSERT_TRUE(pad.Poll());
    EXPECT_TRUE(pad.ButtonPressedOnce(1, 31));
    for (const int button : {-1, 32}) {
        EXPECT_EQ(pad.Button(1, button), 0);
        EXPECT_FALSE(pad.ButtonPressed(1, button));
        EXPECT_FALSE(pad.ButtonPressedOnce(1, button));
    }
}

ENGINE_TEST(GamePad, APadThatStopsAnsweringReadsAtRestAndTheOtherIsStillRead) {
    InputEngine input;
    const plat::DeviceInstance first = Script().ConnectPad();
    const plat::DeviceInstance second = Script().ConnectPad();
    input.Start();
    pyl::GamePad& pad = input.engine.GamePad();
    Script().PressPadButton(first, 2);
    Script().SetPadAxis(first, plat::PadAxis::X, 0);
    ASSERT_TRUE(pad.Poll());
    ASSERT_TRUE(pad.ButtonPressed(1, 2));

    // Unplugged while held: nothing stays held and the stick is back in the middle.
    Script().DisconnectPad(first);
    // Pressed only after the first pad is gone, so seeing it below proves that the failing Poll
    // went on to read pad two.
    Script().PressPadButton(second, 4);
    EXPECT_FALSE(pad.Poll());
    EXPECT_FALSE(pad.ButtonPressed(1, 2));
    // The axis falls back to 5000, not 0, because 0 would read as a full push to -1.
    EXPECT_EQ(pad.Xpos(1), 5000);
    EXPECT_EQ(pad.X(1), 0);
    EXPECT_TRUE(pad.ButtonPressed(2, 4));

    // Released devices (the display was lost and not yet restored) read the same way.
    pyl::ReleaseDirectInput(pyl::EngineContext::Current().Input);
    // Unlike a start without pads, this Poll fails. Button 4 is still held on the scripted pad, so
    // its false answer comes from the reset state.
    EXPECT_FALSE(pad.Poll());
    EXPECT_FALSE(pad.ButtonPressed(2, 4));
}

}  // namespace
