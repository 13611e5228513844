// Zones: a fresh table, the first enabled zone found by box and circle, the overlap rules at touching
// edges, moves with and without Delta, and zone numbers outside the table.
#include "pylengine/zone.h"

#include <gtest/gtest.h>

#include "engine_thread.h"
#include "session/engine_context.h"

namespace {

ENGINE_TEST(Zone, AFreshTableHoldsDisabledCirclesThatFindNothing) {
    pyl::Zone zone;
    EXPECT_EQ(zone.CheckBox(0.0F, 0.0F, 10.0F, 10.0F), 0) << "no table yet";
    // Without a table there is no entry to write, so the call has no effect, and the Enabled check
    // below reads false.
    zone.SetAsBox(1, 0.0F, 0.0F, 10.0F, 10.0F);
    EXPECT_FALSE(zone.Enabled(1));
    zone.Init(3);
    // Type 0 is a circle and 1 a box.
    EXPECT_EQ(zone.GetType(1), 0);
    EXPECT_FALSE(zone.Enabled(1));
    EXPECT_EQ(zone.CheckBox(-100.0F, -100.0F, 200.0F, 200.0F), 0);
    EXPECT_EQ(zone.CheckCircle(0.0F, 0.0F, 100.0F), 0);
}

ENGINE_TEST(Zone, TheFirstEnabledZoneWins) {
    pyl::Zone zone;
    zone.Init(3);
    zone.SetAsBox(0, 0.0F, 0.0F, 100.0F, 100.0F);  // entry 0 is never checked
    // Setting a shape also enables the zone, so no Enabled call is needed before the checks. Zones
    // 2 and 3 both overlap the probes, and the lower number is reported.
    zone.SetAsBox(2, 0.0F, 0.0F, 10.0F, 10.0F);
    zone.SetAsCircle(3, 5.0F, 5.0F, 5.0F);
    EXPECT_EQ(zone.CheckBox(4.0F, 4.0F, 2.0F, 2.0F), 2);
    EXPECT_EQ(zone.CheckCircle(5.0F, 5.0F, 1.0F), 2);
    zone.Enabled(2, false);
    EXPECT_EQ(zone.CheckBox(4.0F, 4.0F, 2.0F, 2.0F), 3);
    EXPECT_EQ(zone.CheckCircle(5.0F, 5.0F, 1.0F), 3);
    zone.Enabled(3, false);
    EXPECT_EQ(zone.CheckBox(4.0F, 4.0F, 2.0F, 2.0F), 0);
    // A new Init discards every zone.
    zone.Enabled(2, true);
    zone.Init(3);
    EXPECT_EQ(zone.CheckBox(4.0F, 4.0F, 2.0F, 2.0F), 0);
}

ENGINE_TEST(Zone, TouchingAreasFollowThePairRules) {
    struct Case {
        const char* what;
        bool boxZone;   // a box at (0, 0) 10 x 10, or a circle of radius 5 at (0, 0)
        bool boxGiven;  // a box (x, 0) 10 x 10, or a circle of radius 5 at (x, 0)
        float x;
        bool hit;
    };
    // Only two circles count as hit when they merely touch: a distance of 10 equals 5 + 5. The
    // other pairs need a real overlap. A circle at 15 reaches back to 10, the box's edge, and
    // misses, while at 14 it reaches 9 and hits. A box starting at 5 only touches the circle
    // zone's rim; at 4 it overlaps.
    const Case cases[] = {
        {"boxes sharing a column", true, true, 9.0F, true},
        {"boxes touching", true, true, 10.0F, false},
        {"circles touching", false, false, 10.0F, true},
        {"circles one pixel apart", false, false, 11.0F, false},
        {"given circle 5 right of a box zone", true, false, 15.0F, false},
        {"given circle 4 right of a box zone", true, false, 14.0F, true},
        {"given box 5 right of a circle zone", false, true, 5.0F, false},
        {"given box 4 right of a circle zone", false, true, 4.0F, true},
    };
    for (const Case& c : cases) {
        pyl::Zone zone;
        // The table holds a single zone, so the result can only be 1 for a hit or 0 for none.
        zone.Init(1);
        if (c.boxZone) {
            zone.SetAsBox(1, 0.0F, 0.0F, 10.0F, 10.0F);
        } else {
            zone.SetAsCircle(1, 0.0F, 0.0F, 5.0F);
        }
        const std::int32_t found =
            c.boxGiven ? zone.CheckBox(c.x, 0.0F, 10.0F, 10.0F) : zone.CheckCircle(c.x, 0.0F, 5.0F);
        EXPECT_EQ(found, c.hit ? 1 : 0) << c.what;
    }
}

ENGINE_TEST(Zone, ACircleKeepsTheBoxSizeButIsTestedAsACircle) {
    pyl::Zone zone;
    zone.Init(1);
    zone.SetAsBox(1, 0.0F, 0.0F, 40.0F, 30.0F);
    // Changes the type and radius but leaves width and height from the box call in place.
    zone.SetAsCircle(1, 0.0F, 0.0F, 2.0F);
    const pyl::PylZoneInfo info = zone.GetInfo(1);
    EXPECT_EQ(info.Width, 40.0F);
    EXPECT_EQ(info.Height, 30.0F);
    EXPECT_EQ(info.Radius, 2.0F);
    EXPECT_EQ(info.Type, 0);
    EXPECT_TRUE(info.Enabled);
    // The probe spans 20 to 22, inside the leftover 40 x 30 area but far beyond the radius of 2,
    // so a hit would mean that the old box was still being tested.
    EXPECT_EQ(zone.CheckBox(20.0F, 20.0F, 2.0F, 2.0F), 0);
    zone.SetAsBox(1, 0.0F, 0.0F, 40.0F, 30.0F);
    EXPECT_EQ(zone.GetType(1), 1);
    // The radius survives the change back to a box in the same way.
    EXPECT_EQ(zone.GetInfo(1).Radius, 2.0F);
    EXPECT_EQ(zone.CheckBox(20.0F, 20.0F, 2.0F, 2.0F), 1);
}

ENGINE_TEST(Zone, MovesShiftDisabledZonesTooAndScaleByDelta) {
    pyl::Zone zone;
    zone.Init(2);
    zone.SetAsBox(0, 1.0F, 1.0F, 1.0F, 1.0F);
    zone.SetAsBox(1, 0.0F, 0.0F, 1.0F, 1.0F);
    zone.SetAsCircle(2, 10.0F, 10.0F, 1.0F);
    zone.Enabled(2, false);
    zone.MoveAll(5.0F, -1.0F);
    EXPECT_EQ(zone.GetInfo(1).X, 5.0F);
    EXPECT_EQ(zone.GetInfo(2).X, 15.0F);
    EXPECT_EQ(zone.GetInfo(2).Y, 9.0F);
    EXPECT_EQ(zone.GetInfo(0).X, 1.0F) << "entry 0 is not moved by MoveAll";
    // Set only after MoveAll, whose shifts above are plain pixels. With the flag, Move adds 2 x 3
    // to 5 and gives 11; without it, Delta is ignored and 11 + 2 gives 13.
    pyl::EngineContext::Current().Timing.Delta = 3.0F;
    zone.Move(1, 2.0F, 0.0F, true);
    EXPECT_EQ(zone.GetInfo(1).X, 11.0F);
    zone.Move(1, 2.0F, 0.0F);
    EXPECT_EQ(zone.GetInfo(1).X, 13.0F);
}

ENGINE_TEST(Zone, NumbersOutsideTheTableAreIgnoredAndReadAsZero) {
    pyl::Zone zone;
    zone.Init(2);
    // Entries run from 0 to the total, so after Init(2) the number 3 is the first one past the end
    // and -1 lies just before the start.
    zone.SetAsBox(3, 0.0F, 0.0F, 10.0F, 10.0F);
    zone.SetAsCircle(-1, 0.0F, 0.0F, 10.0F);
    zone.Enabled(3, true);
    zone.Move(3, 1.0F, 1.0F);
    EXPECT_FALSE(zone.Enabled(3));
    // The same value as for a circle, so the type alone does not tell a caller whether the zone
    // exists.
    EXPECT_EQ(zone.GetType(3), 0);
    EXPECT_EQ(zone.GetInfo(-1).Radius, 0.0F);
    EXPECT_EQ(zone.CheckBox(0.0F, 0.0F, 10.0F, 10.0F), 0);
    // A negative total leaves only entry 0; a total past the limit is refused and the table stays.
    zone.SetAsBox(2, 0.0F, 0.0F, 10.0F, 10.0F);
    zone.Init(pyl::kMaxZoneTotal + 1);
    // Finding zone 2 shows that the refused Init kept the earlier entries as well as the table's
    // size.
    EXPECT_EQ(zone.CheckBox(0.0F, 0.0F, 10.0F, 10.0F), 2);
    zone.Init(-5);
    EXPECT_EQ(zone.CheckBox(0.0F, 0.0F, 10.0F, 10.0F), 0);
    zone.SetAsBox(1, 0.0F, 0.0F, 10.0F, 10.0F);
    EXPECT_FALSE(zone.Enabled(1));
}

}  // namespace
