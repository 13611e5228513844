// Device: the rules of the setting properties, the adapter description and the display-mode list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine_error.h"
#include "engine_display.h"
#include "engine_thread.h"
#include "pylengine/device.h"
#include "session/engine_context.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::AdapterProfileScope;

// Each table row gives the value passed to a setter and what the getter must then return. The
// settings reference points at the context's own record, so the stored form can be checked beside
// the getter's answer.
ENGINE_TEST(DeviceSettings, SettersApplyTheirRules) {
    pyl::Device device;
    const pyl::DeviceSettings& settings = pyl::EngineContext::Current().Device;
    // Only the adapter loop compares the stored field; the other two loops check the getter alone.
    struct Case {
        std::int32_t given;
        std::int32_t read;
        std::int32_t stored;
    };
    // Adapters are numbered from 1 for callers but kept from 0, so 3 reads back as 3 and is stored
    // as 2. Anything below 1 falls back to the first adapter.
    for (const Case c : {Case{0, 1, 0}, Case{-5, 1, 0}, Case{1, 1, 0}, Case{3, 3, 2}}) {
        device.Adapter(c.given);
        EXPECT_EQ(device.Adapter(), c.read) << "adapter " << c.given;
        EXPECT_EQ(settings.Adapter, c.stored) << "adapter " << c.given;
    }
    // The last row follows a depth of 32, so reading 16 after 0 shows that an unsupported depth is
    // replaced by 16 and does not leave the earlier value standing.
    for (const Case c : {Case{15, 16, 16}, Case{24, 24, 24}, Case{32, 32, 32}, Case{0, 16, 16}}) {
        device.ColorBitDepth(c.given);
        EXPECT_EQ(device.ColorBitDepth(), c.read) << "depth " << c.given;
    }
    for (const Case c : {Case{0, 1, 1}, Case{-3, 1, 1}, Case{10, 10, 10}}) {
        device.MaxTextures(c.given);
        EXPECT_EQ(device.MaxTextures(), c.read) << "textures " << c.given;
    }
    // The flag is stored inverted, hence both directions are checked.
    device.FullScreenVsync(false);
    EXPECT_FALSE(device.FullScreenVsync());
    EXPECT_TRUE(settings.PresentImmediately);
    device.FullScreenVsync(true);
    EXPECT_TRUE(device.FullScreenVsync());
    EXPECT_FALSE(settings.PresentImmediately);
    device.RefreshRate(-7);  // stored unchecked
    EXPECT_EQ(device.RefreshRate(), -7);
}

ENGINE_TEST(DeviceSettings, AdapterDescriptionLosesOuterBlanksAndNuls) {
    gfx::AdapterProfile profile = gfx::AdapterProfile::Default();
    // The explicit length is needed because a plain literal would end at the inner NUL. Two blanks
    // on each side go, 18 - 4 = 14 characters, and the inner NUL stays.
    profile.description = std::string("  Test \0 adapter  ", 18);
    const AdapterProfileScope scope(profile);
    const pyl::Device device;
    EXPECT_EQ(device.GetAdapterCount(), 1);
    EXPECT_EQ(device.GetAdapterDescription(), std::string("Test \0 adapter", 14));
    EXPECT_EQ(device.GetAdapterDescription(1), std::string("Test \0 adapter", 14));
    // With one adapter, number 2 is out of range and throws, unlike a display mode out of range,
    // which answers -1 in its fields.
    EXPECT_THROW(static_cast<void>(device.GetAdapterDescription(2)), pyl::EngineError);
}

// Six modes go in and four come out in the same order: R5G6B5 counts as 16 bits, R8G8B8 as 24 and
// X8R8G8B8 as 32, while X1R5G5B5 and A8R8G8B8 are left out.
ENGINE_TEST(DeviceSettings, DisplayModesOfTheThreeListedFormats) {
    gfx::AdapterProfile profile = gfx::AdapterProfile::Default();
    profile.modes = {
        {640, 480, 60, gfx::kFormatR5G6B5}, {640, 480, 60, gfx::kFormatX1R5G5B5},
        {640, 480, 75, gfx::kFormatR5G6B5}, {800, 600, 60, gfx::kFormatA8R8G8B8},
        {800, 600, 60, gfx::kFormatR8G8B8}, {1024, 768, 85, gfx::kFormatX8R8G8B8},
    };
    const AdapterProfileScope scope(profile);
    const pyl::Device device;
    ASSERT_EQ(device.GetDisplayModeTotal(), 4);
    const std::vector<pyl::PylDisplayMode> expected = {
        {640, 480, 16, 60}, {640, 480, 16, 75}, {800, 600, 24, 60}, {1024, 768, 32, 85}};
    for (std::int32_t i = 1; i <= 4; ++i) {
        const pyl::PylDisplayMode mode = device.GetDisplayMode(i);
        const pyl::PylDisplayMode& want = expected[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(mode.Width, want.Width) << "mode " << i;
        EXPECT_EQ(mode.Height, want.Height) << "mode " << i;
        EXPECT_EQ(mode.BitDepth, want.BitDepth) << "mode " << i;
        EXPECT_EQ(mode.RefreshRate, want.RefreshRate) << "mode " << i;
    }
    // 0 and 5 lie just outside the valid numbers 1 to 4.
    for (const std::int32_t outside : {0, 5, -1}) {
        const pyl::PylDisplayMode mode = device.GetDisplayMode(outside);
        EXPECT_EQ(mode.Width, -1);
        EXPECT_EQ(mode.Height, -1);
        EXPECT_EQ(mode.BitDepth, -1);
        EXPECT_EQ(mode.RefreshRate, -1);
    }
    // Without a refresh rate any rate matches. With one, all four values must belong to the same
    // mode: 85 is listed, but only for 1024 x 768.
    EXPECT_TRUE(device.IsDisplayModeAvailable(640, 480, 16));
    EXPECT_TRUE(device.IsDisplayModeAvailable(640, 480, 16, 75));
    EXPECT_FALSE(device.IsDisplayModeAvailable(640, 480, 16, 85));
    EXPECT_FALSE(device.IsDisplayModeAvailable(800, 600, 32));  // only A8R8G8B8, which is not listed
    EXPECT_TRUE(device.IsDisplayModeAvailable(800, 600, 24));
    EXPECT_FALSE(device.IsDisplayModeAvailable(1024, 768, 15));
}

ENGINE_TEST(DeviceSettings, AnAdapterWithoutListedFormatsHasNoModes) {
    gfx::AdapterProfile profile = gfx::AdapterProfile::Default();
    profile.modes = {{640, 480, 60, gfx::kFormatA8R8G8B8}, {640, 480, 60, gfx::kFormatX1R5G5B5}};
    const AdapterProfileScope scope(profile);
    const pyl::Device device;
    // An empty list gives a total of -1, not 0, so callers must not take the total as a size
    // unchecked.
    EXPECT_EQ(device.GetDisplayModeTotal(), -1);
    EXPECT_EQ(device.GetDisplayMode(1).Width, -1);
    for (const std::int32_t depth : {16, 24, 32}) EXPECT_FALSE(device.IsDisplayModeAvailable(640, 480, depth));
}

}  // namespace
