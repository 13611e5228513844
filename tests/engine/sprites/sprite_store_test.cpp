// The sprite store: sizing (an absurd total refused), the activation defaults, starting and switching
// sprites, hit points, data slots, copies, and sprite and slot numbers outside the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "sprite_test_support.h"
#include "temp_dir.h"

namespace {

using sprite_test::DrawOrder;
using sprite_test::Rec;
using sprite_test::Store;

constexpr std::int32_t kStoreIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kStoreIntMax = std::numeric_limits<std::int32_t>::max();

// Sprite numbers and draw positions both count from 1. With 200 sprites, position 1 holds sprite
// 200 and position 200 holds sprite 1. A fresh record equals a default one except for Zorder,
// which starts as the sprite's own number.
ENGINE_TEST(SpriteStore, InitSizesTheStoreWithEverySpriteOffInReverseDrawOrder) {
    pyl::Sprite sprite;
    sprite.Init(200);
    EXPECT_EQ(Store().SpriteTotal, 200);
    EXPECT_EQ(sprite.GetInitializedTotal(), 200);
    EXPECT_EQ(sprite.GetHowManyOn(), 0);
    EXPECT_EQ(Store().DrawOrderList[1], 200);
    EXPECT_EQ(Store().DrawOrderList[200], 1);
    EXPECT_EQ(Store().AnimationCount, 1);
    // One entry longer than the animation count, so that the count itself is a valid index into
    // the list.
    EXPECT_EQ(Store().AnimationDefinitions.size(), 2U);
    for (std::int32_t i = 1; i <= 200; ++i) {
        pyl::SpriteRecord expected;
        expected.Zorder = i;
        ASSERT_EQ(Rec(i), expected) << "sprite " << i;
        ASSERT_EQ(*Store().DataRecord(i), pyl::SpriteDataRecord{}) << "sprite " << i;
    }

    // Without an argument the total is 100, and it replaces the 200 from before.
    sprite.Init();
    EXPECT_EQ(Store().SpriteTotal, 100);
}

// A refused total must leave the earlier store whole: size, draw order, switched-on sprites and
// positions. The refusal shows only in the log, since Init is called here without a result to
// check. The last total in the loop is the smallest one refused, one above the limit.
ENGINE_TEST(SpriteStore, AnAbsurdTotalIsRefusedAndLeavesAWorkingStore) {
    const testing_support::TempDir dir;
    // The path and the log switch are set before the first Init, so that the error entry ends up
    // in the temporary directory where the test reads it.
    pyl::EngineContext::Current().Settings.Path = dir.Path().string() + "/";
    pyl::EngineContext::Current().Log.LogState = true;
    const std::string log = dir / "data.log";
    pyl::Sprite sprite;
    sprite.Init(3);
    sprite.Activate(2, 10.0F, 20.0F, 1, 0, 0, 0, 0, 8, 8);
    for (const std::int32_t total : {2000000000, kStoreIntMax, pyl::kMaxSpriteTotal + 1}) {
        SCOPED_TRACE(total);
        sprite.Init(total);
        EXPECT_EQ(sprite.GetInitializedTotal(), 3);
        // Three sprites need four records, because record 0 exists but is no sprite.
        EXPECT_EQ(Store().SpriteRecords.size(), 4U);
        EXPECT_EQ(DrawOrder(), (std::vector<std::int32_t>{3, 2, 1}));
        EXPECT_TRUE(sprite.Enabled(2));
        EXPECT_EQ(sprite.X(2), 10.0F);
        // The checked access still knows where the store ends.
        sprite.X(4, 5.0F);
        EXPECT_EQ(sprite.X(4), 0.0F);
        sprite.X(3, 5.0F);
        EXPECT_EQ(sprite.X(3), 5.0F);
        const std::vector<std::string> lines = engine_test::UndatedLogLines(log);
        ASSERT_EQ(lines.size(), 5U);
        EXPECT_EQ(lines[1], "Error: (Sprite.Init)");
        EXPECT_EQ(lines[3], "Number: 5");
        // Each pass expects exactly five lines, so the log is removed before the next total;
        // otherwise the entries would add up.
        std::filesystem::remove(log);
    }
}

// Init clears what belongs to single sprites, namely records, data slots and draw order, and cuts
// the animations back to the initial single one. Sprite definitions live on, so they can be added
// before a store is sized again.
ENGINE_TEST(SpriteStore, InitStartsOverButKeepsTheDefinitionsAndTheSortCursor) {
    pyl::Sprite sprite;
    pyl::SpriteDefine define;
    sprite.Init(10);
    define.Add("Gem", 2, 0, 0, 40, 40);
    sprite.Activate(3, 5, 6, 1, 0, 0, 0, 0, 8, 8);
    sprite.Data(3, 1, 7.0F);
    // These are written straight into the store to give Init something to reset or keep. The
    // cursor value 7 is larger than the new total of 4 and still survives, so code using the
    // cursor after a smaller Init cannot assume it lies within the total.
    Store().SortCursor = 7;
    Store().AnimationCount = 4;
    Store().AnimationDefinitions.resize(5);

    sprite.Init(4);
    EXPECT_EQ(Store().SpriteTotal, 4);
    EXPECT_EQ(DrawOrder(), (std::vector<std::int32_t>{4, 3, 2, 1}));
    EXPECT_FALSE(sprite.Enabled(3));
    EXPECT_EQ(sprite.Data(3, 1), 0.0F);
    EXPECT_EQ(Store().AnimationCount, 1);
    EXPECT_EQ(Store().AnimationDefinitions.size(), 2U);
    EXPECT_EQ(Store().SpriteDefinitionCount(), 1);
    EXPECT_EQ(Store().SortCursor, 7);
}

// Zero and negative totals are accepted as an empty store, unlike totals that are too large, which
// keep the old one. Sprite 1 then lies outside the store, so activating or sorting it does
// nothing, and the members that walk over the sprites find none.
ENGINE_TEST(SpriteStore, InitBelowOneGivesAnEmptyStoreThatIgnoresEveryMember) {
    pyl::Sprite sprite;
    for (const std::int32_t total : {0, -3, kStoreIntMin}) {
        sprite.Init(total);
        EXPECT_EQ(Store().SpriteTotal, 0);
        sprite.Activate(1, 5, 6, 1, 0, 0, 0, 0, 8, 8);
        sprite.Zorder(1, 1);
        sprite.Sort(1, 5);
        sprite.SortScaled();
        sprite.TurnOffAll();
        EXPECT_FALSE(sprite.Enabled(1));
        EXPECT_EQ(sprite.GetHowManyOn(), 0);
        EXPECT_TRUE(DrawOrder().empty());
    }
}

// A record a previous sprite left: fields of every group set away from zero and from their defaults.
pyl::SpriteRecord UsedRecord() {
    // The values only need to differ from both zero and the activation defaults, so that a field
    // the reset misses, or one it touches by mistake, shows up when whole records are compared.
    pyl::SpriteRecord r;
    r.SourceMode = 9, r.DestinationMode = 9, r.Enabled = 1, r.TurnOffOnExpiry = 1, r.X = 12.5F, r.Y = -3;
    r.Zorder = 7, r.OriginTopLeft = true, r.Blend = true;
    r.UpSFXChannel = r.OverSFXChannel = r.DownSFXChannel = 4;
    r.UpSoundPlayed = r.OverSoundPlayed = r.DownSoundPlayed = true;
    r.Red = r.Green = r.Blue = r.SavedRed = r.SavedGreen = r.SavedBlue = 17;
    r.FlashRed = r.FlashGreen = r.FlashBlue = 18;
    r.ShadowOn = true, r.ShadowAlpha = 99, r.ShadowXOffset = r.ShadowYOffset = 7;
    r.ShadowRed = r.ShadowGreen = r.ShadowBlue = r.ShadowRotation = 3;
    r.ShadowXScale = r.ShadowYScale = r.ShadowScaling = 3, r.ShadowAutoRotate = r.ShadowAutoScale = false;
    r.XScaled = r.YScaled = r.Scaled = 2, r.Mirror = r.Flip = -1;
    // The reset turns only the On flags of these effects off. Steps, limits, lengths and styles
    // stay as set here, so whoever starts an effect on a reused sprite must fill them in again.
    r.ScaleEffect.On = r.XScaleEffect.On = r.YScaleEffect.On = r.AlphaEffect.On = r.RotateEffect.On = true;
    r.ScaleEffect.Dir = r.XScalingBaseDir = r.YScaleEffect.Max = r.AlphaEffect.Min = r.RotateEffect.Length = 0.25F;
    r.ScaleEffect.Style = r.AlphaEffect.Style = r.RotateEffect.Style = 3;
    r.Alpha = 12, r.Rotate = 45, r.RotateTargetSprite = 2, r.LastRotateX = 4, r.RotateUpdateStep = 5;
    r.EngineType = 27, r.SavedEngineType = 4, r.Delay = 300, r.XDir = 0.5F, r.Length = 90;
    r.BehaviourParam9 = 1.5F, r.BehaviourFlag1 = r.Wrap = true, r.FrameMoveEdge = 3;
    r.DirectionAnim[4] = 6, r.MoveDirection = 2, r.BaseX = 50, r.LatchSprite = 9;
    // The odd width matters: the default collision radius is half of it, 20.5, which shows that
    // the half is not cut to a whole number.
    r.Texture = 3, r.SrcX = 1, r.SrcY = 2, r.XFrame = 3, r.YFrame = 4, r.Width = 41, r.Height = 30;
    r.AnimMode = 2, r.SavedAnimMode = 1, r.AnimIndex = 5, r.AnimPosition = 2, r.NewAnimIndex = 3;
    r.TargetSprite = 8, r.OrbitAngle = 1, r.OrbitDirection = -1, r.OrbitStyle = 2, r.TurnOffWhenOrbitedIsOff = true;
    r.CollideEnabled = false, r.CollideXOffset = r.CollideYOffset = 3, r.CollideWidth = r.CollideHeight = 5;
    r.CollideRadius = 6, r.IsCircle = true, r.OkToMoveXOffset = r.OkToMoveYOffset = 2;
    r.OkToMoveWidth = r.OkToMoveHeight = 4;
    r.BillboardWaiting = true, r.KeyUp = 200, r.ButtonState = 1, r.ButtonClickedFlag = true;
    r.ID1 = 11, r.ID2 = 12, r.Hits = 13;
    r.ShakeVelocity = 2, r.ShakeLength = 100, r.ShakeOn = true;
    r.ParticleStyle = 6, r.ParticleKind = 3, r.ParticleTotal = 20, r.ParticleRed = 100, r.ParticleOnTop = true;
    r.ParticleScaleDirection = 0.1F, r.ParticleAlphaDirection = -0.2F, r.ParticleRandomRotateStartDir = true;
    // Single particles keep their values through a reset; the emitter is stopped by its style
    // going to 0.
    r.Particles[5].Alpha = 80, r.Particles[5].XTravel = 3;
    r.SplineT = 0.5F, r.SplineIndex = 2, r.SplineMirror = true;
    return r;
}

// The expected record starts as a copy of the used one and then gets just the fields the reset
// writes. Comparing whole records therefore checks two things at once: the defaults are right, and
// nothing else has changed. A field newly added to the reset must be added here as well.
ENGINE_TEST(SpriteStore, ResetGivesTheActivationDefaultsAndKeepsEveryOtherField) {
    pyl::Sprite sprite;
    sprite.Init(3);
    const pyl::SpriteRecord used = UsedRecord();
    Rec(2) = used;
    // Both kinds of slot are filled, numbers and texts, so that the check against an empty data
    // record further down proves that the reset clears them all.
    for (std::int32_t id = 1; id <= pyl::kDataSlots; ++id) {
        sprite.Data(2, id, 1.0F);
        sprite.DataString(2, id, "x");
    }

    pyl::ResetSpriteRecord(Store(), 2);

    pyl::SpriteRecord expected = used;
    expected.SourceMode = 5, expected.DestinationMode = 6, expected.Blend = false, expected.TurnOffOnExpiry = 0;
    expected.UpSFXChannel = expected.OverSFXChannel = expected.DownSFXChannel = 0;
    expected.UpSoundPlayed = expected.OverSoundPlayed = expected.DownSoundPlayed = false;
    expected.Red = expected.Green = expected.Blue = 255;
    // The saved colours go back to 255 with the live ones, while the flash colours keep their 18.
    expected.SavedRed = expected.SavedGreen = expected.SavedBlue = 255;
    expected.ShadowOn = false, expected.ShadowAlpha = 40, expected.ShadowXOffset = expected.ShadowYOffset = 2;
    expected.ShadowRed = expected.ShadowGreen = expected.ShadowBlue = expected.ShadowRotation = 0;
    expected.ShadowXScale = expected.ShadowYScale = expected.ShadowScaling = 1;
    expected.ShadowAutoRotate = expected.ShadowAutoScale = true;
    expected.XScaled = expected.YScaled = expected.Scaled = 1, expected.Mirror = expected.Flip = 1;
    expected.ScaleEffect.On = expected.XScaleEffect.On = expected.YScaleEffect.On = false;
    expected.AlphaEffect.On = expected.RotateEffect.On = false;
    expected.Alpha = 255, expected.Rotate = 0, expected.RotateTargetSprite = 0;
    // Behaviour number, saved behaviour and delay are cleared, but the velocity, length and
    // parameters set for them stay in the record.
    expected.EngineType = expected.SavedEngineType = expected.Delay = 0;
    expected.AnimMode = expected.AnimIndex = 0, expected.TurnOffWhenOrbitedIsOff = false;
    expected.CollideEnabled = true, expected.CollideXOffset = expected.CollideYOffset = 0;
    // The boxes come from the frame size already stored in the record, 41 x 30, not from
    // arguments. The reset therefore has to run after the frame is written.
    expected.CollideWidth = 41, expected.CollideHeight = 30, expected.CollideRadius = 20.5F;
    expected.IsCircle = false, expected.OkToMoveXOffset = expected.OkToMoveYOffset = 0;
    expected.OkToMoveWidth = 41, expected.OkToMoveHeight = 30;
    expected.ButtonState = 0, expected.ButtonClickedFlag = false, expected.ID1 = expected.ID2 = expected.Hits = 0;
    expected.ShakeOn = false, expected.ParticleStyle = 0;
    EXPECT_EQ(Rec(2), expected);
    EXPECT_EQ(*Store().DataRecord(2), pyl::SpriteDataRecord{});
    // Init gives each sprite its own number as Zorder, so an untouched sprite 1 is a default
    // record with Zorder 1.
    EXPECT_EQ(Rec(1), pyl::SpriteRecord{.Zorder = 1}) << "a neighbour is not touched";
}

// The order is what matters here. The used record has a frame of 41 x 30 and the new one is 40 x
// 30; if the defaults were set before the frame was stored, the collision box would be 41 wide and
// the radius 20.5 instead of 20.
ENGINE_TEST(SpriteStore, ActivateStoresTheFrameThenTheDefaultsWithBoxesOfTheNewFrame) {
    pyl::Sprite sprite;
    sprite.Init(5);
    Rec(4) = UsedRecord();
    sprite.Activate(4, 100.5F, 200, 3, 10, 20, 2, 1, 40, 30);
    const pyl::SpriteRecord& r = Rec(4);
    EXPECT_EQ(r.Enabled, 1);
    EXPECT_EQ(r.X, 100.5F);
    EXPECT_EQ(r.Y, 200.0F);
    EXPECT_TRUE(r.OriginTopLeft);
    EXPECT_EQ(r.Texture, 3);
    EXPECT_EQ(r.SrcX, 10);
    EXPECT_EQ(r.SrcY, 20);
    EXPECT_EQ(r.XFrame, 2);
    EXPECT_EQ(r.YFrame, 1);
    EXPECT_EQ(r.Width, 40);
    EXPECT_EQ(r.Height, 30);
    EXPECT_EQ(r.CollideWidth, 40.0F);
    EXPECT_EQ(r.CollideHeight, 30.0F);
    EXPECT_EQ(r.CollideRadius, 20.0F);
    EXPECT_EQ(r.CollideXOffset, 0.0F);
    EXPECT_EQ(r.OkToMoveWidth, 40.0F);
    EXPECT_EQ(r.OkToMoveHeight, 30.0F);
    EXPECT_EQ(r.Alpha, 255.0F);
    EXPECT_EQ(r.Red, 255.0F);
    EXPECT_EQ(r.Scaled, 1.0F);
    EXPECT_EQ(r.SourceMode, 5);
    EXPECT_EQ(r.DestinationMode, 6);
    EXPECT_EQ(r.ShadowAlpha, 40.0F);
    EXPECT_EQ(r.ShadowXOffset, 2);
    // Activate does not clean a reused record completely. Draw value and velocity remain from the
    // previous sprite until something sets them.
    EXPECT_EQ(r.Zorder, 7) << "kept";
    EXPECT_EQ(r.XDir, 0.5F) << "kept";

    // The last two arguments choose a centre origin and leave the sprite off. Everything else is
    // prepared as usual, so it can be switched on later without a second Activate.
    sprite.Activate(4, 1, 2, 3, 0, 0, 0, 0, 8, 8, false, false);
    EXPECT_FALSE(sprite.Enabled(4)) << "left off";
    EXPECT_FALSE(Rec(4).OriginTopLeft);
    EXPECT_EQ(Rec(4).CollideWidth, 8.0F) << "but fully prepared";
    EXPECT_EQ(Rec(4).Alpha, 255.0F);
}

// The boxes are derived from the frame only during a reset. Writing Width or Height later changes
// the frame alone, so the 40 x 30 boxes stay under a 64 x 64 frame.
ENGINE_TEST(SpriteStore, WritingTheFrameSizeLeavesTheBoxes) {
    pyl::Sprite sprite;
    sprite.Init(2);
    sprite.Activate(1, 0, 0, 1, 0, 0, 0, 0, 40, 30);
    sprite.Width(1, 64);
    sprite.Height(1, 64);
    EXPECT_EQ(sprite.Width(1), 64);
    EXPECT_EQ(Rec(1).CollideWidth, 40.0F);
    EXPECT_EQ(Rec(1).OkToMoveHeight, 30.0F);
}

// The two flags work independently, which is why all four combinations are listed. Neither flag
// affects switching the sprite off, and the behaviour number is kept in each case.
ENGINE_TEST(SpriteStore, TurnOffClearsTheDelayAndTheEmitterUnlessToldNot) {
    struct Case {
        bool clearEngineDelay;
        bool turnOffParticle;
        std::int32_t delay;
        float particleStyle;
    };
    const Case cases[] = {
        {true, true, 0, 0.0F}, {false, true, 300, 0.0F}, {true, false, 0, 6.0F}, {false, false, 300, 6.0F}};
    pyl::Sprite sprite;
    sprite.Init(2);
    for (const Case& c : cases) {
        // Activate zeroes the behaviour, the delay and the particle style, so the three writes
        // below must follow it. It also switches the sprite on again after the previous case.
        sprite.Activate(1, 0, 0, 1, 0, 0, 0, 0, 8, 8);
        Rec(1).EngineType = 1;
        Rec(1).Delay = 300;
        Rec(1).ParticleStyle = 6.0F;
        sprite.TurnOff(1, c.clearEngineDelay, c.turnOffParticle);
        EXPECT_FALSE(sprite.Enabled(1));
        EXPECT_EQ(Rec(1).Delay, c.delay);
        EXPECT_EQ(Rec(1).ParticleStyle, c.particleStyle);
        EXPECT_EQ(Rec(1).EngineType, 1) << "the behaviour stays";
    }
}

// In contrast to TurnOff with its default flags, this switch leaves the delay at 250. Reading
// treats 7 as on, but writing true stores exactly 1, so an earlier special value is not restored.
ENGINE_TEST(SpriteStore, EnabledSwitchesOnlyTheSprite) {
    pyl::Sprite sprite;
    sprite.Init(2);
    Rec(2).Delay = 250;
    Rec(2).Enabled = 7;
    EXPECT_TRUE(sprite.Enabled(2)) << "any value but 0 is on";
    sprite.Enabled(2, false);
    EXPECT_EQ(Rec(2).Enabled, 0);
    EXPECT_EQ(Rec(2).Delay, 250);
    sprite.Enabled(2, true);
    EXPECT_EQ(Rec(2).Enabled, 1);
}

// The count is reduced first and the new value is compared with 1: 5 - 4 leaves 1 and gives false,
// 5 - 5 leaves 0 and gives true. A negative amount adds hits. The result is held at the ends of
// the integer range; if it wrapped, the smallest value less 1 would become the largest and the
// sprite would seem to have hits left.
ENGINE_TEST(SpriteStore, HitsDecrementReportsWhenTheCountFallsBelowOne) {
    struct Case {
        std::int32_t hits;
        std::int32_t amount;
        bool below;
        std::int32_t after;
    };
    const Case cases[] = {{5, 4, false, 1},
                          {5, 5, true, 0},
                          {0, -1, false, 1},
                          {1, 0, false, 1},
                          {kStoreIntMin, 1, true, kStoreIntMin},
                          {kStoreIntMax, -1, false, kStoreIntMax}};
    pyl::Sprite sprite;
    sprite.Init(1);
    for (const Case& c : cases) {
        sprite.Hits(1, c.hits);
        EXPECT_EQ(sprite.HitsDecrement(1, c.amount), c.below) << c.hits << " - " << c.amount;
        EXPECT_EQ(sprite.Hits(1), c.after) << c.hits << " - " << c.amount;
    }
}

ENGINE_TEST(SpriteStore, DataSlotsOneToTenAreKeptPerSprite) {
    pyl::Sprite sprite;
    sprite.Init(2);
    for (std::int32_t id = 1; id <= 10; ++id) {
        // Halves of small whole numbers are exact as floats, so the values can be compared with
        // plain equality.
        sprite.Data(1, id, static_cast<float>(id) / 2);
        sprite.DataString(1, id, "slot " + std::to_string(id));
    }
    // Reading starts only after all slots are written, so a write that landed in a neighbouring
    // slot would be noticed. Sprite 2 is checked along the way to show that the slots are not
    // shared.
    for (std::int32_t id = 1; id <= 10; ++id) {
        EXPECT_EQ(sprite.Data(1, id), static_cast<float>(id) / 2);
        EXPECT_EQ(sprite.DataString(1, id), "slot " + std::to_string(id));
        EXPECT_EQ(sprite.Data(2, id), 0.0F);
        EXPECT_EQ(sprite.DataString(2, id), "");
    }
    // A copy of the whole data record, taken before the writes to slots 0, 11, -1 and the largest
    // integer. It proves that those writes are dropped and do not end up in a valid slot.
    const pyl::SpriteDataRecord before = *Store().DataRecord(1);
    for (const std::int32_t id : {0, 11, -1, kStoreIntMax}) {
        sprite.Data(1, id, 9.0F);
        sprite.DataString(1, id, "lost");
        EXPECT_EQ(sprite.Data(1, id), 0.0F);
        EXPECT_EQ(sprite.DataString(1, id), "");
    }
    EXPECT_EQ(*Store().DataRecord(1), before);
}

ENGINE_TEST(SpriteStore, CopyRepeatsRecordAndDataOverARangeButNotTheDrawPositions) {
    pyl::Sprite sprite;
    sprite.Init(30);
    sprite.Activate(10, 4, 5, 2, 0, 0, 1, 0, 16, 16);
    sprite.ID1(10, 3);
    sprite.DataString(10, 2, "gem");
    sprite.Zorder(10, 2);
    // Taken after the Zorder call, which may itself rearrange the list, so that the later
    // comparison concerns Copy alone.
    const std::vector<std::int32_t> order = DrawOrder();

    // Both ends of the range are included: 20 and 25 become copies, while 19 and 26 stay off. The
    // record is copied with its Zorder of 2, but the draw list is not, so a copy's Zorder does not
    // tell where it is drawn.
    sprite.Copy(10, 20, 25);
    for (std::int32_t i = 20; i <= 25; ++i) {
        EXPECT_EQ(Rec(i), Rec(10)) << "sprite " << i;
        EXPECT_TRUE(sprite.Enabled(i));
        EXPECT_EQ(sprite.Zorder(i), 2) << "the source's Zorder, not the copy's draw value";
        EXPECT_EQ(sprite.DataString(i, 2), "gem");
    }
    EXPECT_EQ(DrawOrder(), order);
    sprite.DataString(20, 2, "changed");
    EXPECT_EQ(sprite.DataString(10, 2), "gem") << "texts are copied, not shared";
    EXPECT_FALSE(sprite.Enabled(19));
    EXPECT_FALSE(sprite.Enabled(26));
}

ENGINE_TEST(SpriteStore, CopyIgnoresEmptyRangesAndSpritesOutsideTheStore) {
    pyl::Sprite sprite;
    sprite.Init(30);
    sprite.Activate(10, 4, 5, 2, 0, 0, 1, 0, 16, 16);
    // A range whose end lies before its start copies nothing, so sprite 10 is still the only one
    // on.
    sprite.Copy(10, 25, 20);
    EXPECT_EQ(sprite.GetHowManyOn(), 1);
    sprite.Copy(0, 1, 30);
    sprite.Copy(31, 1, 30);
    EXPECT_EQ(sprite.GetHowManyOn(), 1);
    // The range is cut to the store before copying: 28 to the largest integer becomes 28 to 30,
    // three sprites, and the smallest integer to 2 becomes 1 and 2. An unusable source, by
    // contrast, cancels the whole copy.
    sprite.Copy(10, 28, kStoreIntMax);
    EXPECT_EQ(sprite.GetHowManyOfTheseOn(28, 30), 3);
    sprite.Copy(10, kStoreIntMin, 2);
    EXPECT_EQ(sprite.GetHowManyOfTheseOn(1, 2), 2);
}

// Every member given a sprite number outside 1 to the total ignores the write and reads 0.
ENGINE_TEST(SpriteStore, SpritesOutsideTheStoreAreIgnoredAndReadZero) {
    pyl::Sprite sprite;
    sprite.Init(5);
    // The whole store is active, so a stray write that turns a sprite off or changes it would
    // differ from the snapshot.
    for (std::int32_t i = 1; i <= 5; ++i) sprite.Activate(i, 1, 2, 1, 0, 0, 0, 0, 8, 8);
    // The snapshot includes record 0, so a call with sprite 0 that wrote into that spare record
    // would also be caught at the end.
    const std::vector<pyl::SpriteRecord> records = Store().SpriteRecords;
    const std::vector<std::int32_t> order = DrawOrder();

    // 0 and 6 lie directly beside the valid range of 1 to 5; the extremes catch index arithmetic
    // that would overflow before the range is checked.
    for (const std::int32_t s : {0, -1, 6, kStoreIntMin, kStoreIntMax}) {
        sprite.Activate(s, 1, 2, 1, 0, 0, 0, 0, 8, 8);
        sprite.TurnOff(s);
        sprite.Enabled(s, true);
        // The source is valid here, so it is the target range outside the store that must stop the
        // copy.
        sprite.Copy(1, s, s);
        sprite.SetRenderState(s, 1, 1);
        sprite.ID1(s, 1), sprite.ID2(s, 1), sprite.Hits(s, 1);
        sprite.Data(s, 1, 1.0F), sprite.DataString(s, 1, "x");
        sprite.X(s, 1.0F), sprite.Y(s, 1.0F), sprite.SetXY(s, 1, 1), sprite.XAdd(s, 1), sprite.YAdd(s, 1);
        sprite.AddToPosWrap(s, 1, 1, 0, 0, 9, 9);
        sprite.Texture(s, 1), sprite.SrcX(s, 1), sprite.SrcY(s, 1), sprite.XFrame(s, 1), sprite.YFrame(s, 1);
        sprite.Width(s, 1), sprite.Height(s, 1), sprite.SetFrame(s, 1, 1, 1, 1);
        sprite.SetFrameAndTexture(s, 1, 1, 1, 1, 1);
        sprite.SetRGB(s, 1, 1, 1), sprite.Alpha(s, 1), sprite.Rotate(s, 1), sprite.Scaled(s, 1);
        sprite.XScaled(s, 1), sprite.YScaled(s, 1), sprite.Mirror(s, true), sprite.Flip(s, true);
        sprite.Blend(s, true), sprite.SetShadow(s, 1, 1, 1), sprite.Zorder(s, 1);
        // The free function is called directly on the store and has to check the sprite number
        // itself, just like the members.
        pyl::ResetSpriteRecord(Store(), s);

        EXPECT_FALSE(sprite.HitsDecrement(s, 1));
        EXPECT_FALSE(sprite.Enabled(s));
        EXPECT_EQ(sprite.ID1(s) + sprite.ID2(s) + sprite.Hits(s) + sprite.Zorder(s), 0);
        EXPECT_EQ(sprite.Data(s, 1), 0.0F);
        EXPECT_EQ(sprite.DataString(s, 1), "");
        EXPECT_EQ(sprite.X(s) + sprite.Y(s) + sprite.GetXY(s).X + sprite.GetXY(s).Y, 0.0F);
        EXPECT_EQ(sprite.Texture(s) + sprite.SrcX(s) + sprite.SrcY(s) + sprite.XFrame(s) + sprite.YFrame(s), 0);
        EXPECT_EQ(sprite.Width(s) + sprite.Height(s) + sprite.GetWidth(s) + sprite.GetHeight(s), 0);
        EXPECT_EQ(sprite.GetRGB(s).Red + sprite.Alpha(s) + sprite.Rotate(s) + sprite.Scaled(s), 0.0F);
        EXPECT_EQ(sprite.GetScale(s) + sprite.XScaled(s) + sprite.YScaled(s), 0.0F);
        EXPECT_FALSE(sprite.Mirror(s) || sprite.Flip(s) || sprite.Blend(s));
        // The sprite outside the store is tried in both places, since either one must make the
        // angle 0.
        EXPECT_EQ(sprite.GetAngleBetweenSprites(s, 1), 0.0F);
        EXPECT_EQ(sprite.GetAngleBetweenSprites(1, s), 0.0F);
    }
    EXPECT_EQ(Store().SpriteRecords, records);
    EXPECT_EQ(DrawOrder(), order);
}

}  // namespace
