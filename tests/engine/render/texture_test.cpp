// The texture table: loading with colour keys, batch loads, created textures and render targets, clones
// and pixel copies, saving, the queries, the release that keeps the slot records, and bad slot numbers.
#include "pylengine/texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_display.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "pylplatform/gfx/image_load.h"
#include "pylplatform/gfx/image_save.h"
#include "temp_dir.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::Dated;
using engine_test::HeadlessEngine;
using engine_test::LogLines;
using testing::ElementsAre;
using testing::IsEmpty;

// Opaque magenta, the key that Load uses when none is passed and that Create records in a new
// slot. The default-key checks below rest on this value.
constexpr std::uint32_t kMagenta = 0xFFFF00FFU;

// Writes a 32-bit bitmap (alpha kept) of `pixels`, rows top-down.
void WriteImage(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    // The data is written as a bitmap whatever the name says, so files called "sprite" or "t1.png"
    // hold bitmap data too, and loading them shows that the extension does not decide the format.
    const auto surface = gfx::Surface::Create(width, height, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
    // The copy is not bounded by the surface: `pixels` must not hold more than width x height
    // values.
    std::copy(pixels.begin(), pixels.end(), surface->Data());
    // A failed ASSERT leaves only this helper; the calling test runs on and fails later at its
    // load.
    ASSERT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileBmp, *surface), gfx::kOk);
}

// Returns a copy of the top level, so a result taken before some calls can be compared with one
// taken after them.
std::vector<std::uint32_t> Pixels(const gfx::Texture& texture) {
    const gfx::Surface& level = texture.Level0();
    return {level.Data(), level.Data() + static_cast<std::size_t>(level.Width()) * level.Height()};
}

// The log lines written since `from`.
std::vector<std::string> LogSince(const HeadlessEngine& display, std::size_t from) {
    // `from` is a line count taken before the action under test. It is clamped to the present
    // count, so a log that became shorter gives an empty list instead of an iterator past the end.
    std::vector<std::string> lines = LogLines(display.LogPath());
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
}

ENGINE_TEST(TextureTable, LoadKeepsTheFileSizeAndKeysExactMatches) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Texture& texture = display.engine.Texture();
    // 5 x 3, one opaque magenta pixel and one half-transparent magenta pixel; no extension on the name.
    std::vector<std::uint32_t> picture(15, 0xFF204060U);
    // Index 6 is column 1 of row 1 in a picture 5 wide (1 x 5 + 1); index 7 is its right
    // neighbour.
    picture[6] = kMagenta;
    // Differs from the key only in its alpha, so it survives only if the comparison covers all 32
    // bits.
    picture[7] = 0x80FF00FFU;
    WriteImage(display.dir / "sprite", 5, 3, picture);

    ASSERT_TRUE(texture.Load(2, "sprite"));
    const pyl::TextureSlot& slot = display.Context().Textures.Slots[2];
    EXPECT_TRUE(slot.Loaded);
    EXPECT_FALSE(slot.IsRenderTarget);
    EXPECT_EQ(slot.FileName, display.engine.Path() + "sprite");
    // The record holds the key as a signed value, hence the cast: 0xFFFF00FF is stored as -65281.
    EXPECT_EQ(slot.ColorKey, static_cast<std::int32_t>(kMagenta));
    EXPECT_EQ(slot.Width, 5);
    EXPECT_EQ(slot.Height, 3);
    EXPECT_EQ(texture.GetWidth(2), 5);
    EXPECT_EQ(texture.GetHeight(2), 3);
    EXPECT_TRUE(texture.IsLoaded(2));
    ASSERT_NE(texture.GetHandle(2), nullptr);
    std::vector<std::uint32_t> keyed = picture;
    // A keyed pixel loses its colour as well as its alpha: the whole value becomes 0.
    keyed[6] = 0;
    EXPECT_EQ(Pixels(*texture.GetHandle(2)), keyed);

    // Key 0 keys nothing; another key clears its own colour; a full path; a size scales to a square.
    ASSERT_TRUE(texture.Load(3, display.dir / "sprite", 0, true));
    EXPECT_EQ(display.Context().Textures.Slots[3].ColorKey, 0);
    EXPECT_EQ(Pixels(*texture.GetHandle(3)), picture);
    // Slot 3 is still occupied here, so this load also has to replace a texture. The key is the
    // background colour, so pixel 0 goes from 0xFF204060 to 0.
    ASSERT_TRUE(texture.Load(3, "sprite", static_cast<std::int32_t>(0xFF204060U)));
    EXPECT_EQ(texture.GetHandle(3)->Level0().Data()[0], 0U);
    ASSERT_TRUE(texture.Load(4, "sprite", -1, false, 8));
    EXPECT_EQ(texture.GetWidth(4), 8);
    EXPECT_EQ(texture.GetHeight(4), 8);
    // The record takes the scaled size, not the 5 x 3 of the file.
    EXPECT_EQ(display.Context().Textures.Slots[4].Width, 8);
}

ENGINE_TEST(TextureTable, LoadFailures) {
    HeadlessEngine display;
    // Set before Open, so that the table has four slots when the loads run and slot 5 is the first
    // number past its end.
    display.engine.Device().MaxTextures(4);
    ASSERT_TRUE(display.Open());
    pyl::Texture& texture = display.engine.Texture();
    WriteImage(display.dir / "a.bmp", 2, 2, {1, 2, 3, 4});
    testing_support::WriteBytes(display.dir / "one", {'B'});
    // Begins as a PNG does but is broken after four bytes, so the failure comes from decoding the
    // contents and not from a missing file.
    testing_support::WriteBytes(display.dir / "broken.png", {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(texture.Load(1, "a.bmp"));
    const std::size_t before = LogLines(display.LogPath()).size();

    // Slots outside the table: false, nothing logged, nothing changed.
    EXPECT_FALSE(texture.Load(0, "a.bmp"));
    EXPECT_FALSE(texture.Load(5, "a.bmp"));
    EXPECT_THAT(LogSince(display, before), IsEmpty());

    // A missing file (and a 1-byte one) empties the slot it was loaded into.
    for (const char* name : {"missing.png", "one"}) {
        // Filled again on each pass; otherwise the second name would be tried on a slot already
        // emptied by the first.
        ASSERT_TRUE(texture.Load(1, "a.bmp"));
        const std::size_t start = LogLines(display.LogPath()).size();
        EXPECT_FALSE(texture.Load(1, name));
        EXPECT_FALSE(texture.IsLoaded(1));
        EXPECT_EQ(texture.GetHandle(1), nullptr);
        EXPECT_EQ(display.Context().Textures.Slots[1].Texture, nullptr);
        // With no decoding error to report, Source and Description stay blank and Number is 0.
        // Dated takes a regular expression, which is why the brackets and dots are escaped; the
        // separator line carries no date.
        EXPECT_THAT(LogSince(display, start),
                    ElementsAre("--------------------------------------", Dated("Error: \\(Texture\\.Load\\)"),
                                Dated("Path=" + display.engine.Path()), Dated(std::string("Filename=") + name),
                                Dated("Source: "), Dated("Number: 0"), Dated("Description: ")));
    }

    // A damaged file reports the failure's details.
    const std::size_t start = LogLines(display.LogPath()).size();
    EXPECT_FALSE(texture.Load(2, "broken.png"));
    const std::vector<std::string> block = LogSince(display, start);
    // ASSERT rather than EXPECT, because the lines below index into the block and a shorter one
    // would be read past its end.
    ASSERT_EQ(block.size(), 7U);
    EXPECT_THAT(block[4], Dated("Source: .+"));
    // The number has to be negative here, against the 0 reported for a missing file.
    EXPECT_THAT(block[5], Dated("Number: -.+"));
    EXPECT_THAT(block[6], Dated("Description: .+"));
}

ENGINE_TEST(TextureTable, LoadBatch) {
    HeadlessEngine display;
    display.engine.Device().MaxTextures(4);
    ASSERT_TRUE(display.Open());
    pyl::Texture& texture = display.engine.Texture();
    WriteImage(display.dir / "t1.png", 1, 1, {0xFF000001U});
    WriteImage(display.dir / "t3.png", 3, 1, {kMagenta, 0xFF000003U, 0xFF000003U});

    std::size_t start = LogLines(display.LogPath()).size();
    // There is no t2.png. The batch returns false but carries on past the gap, so slot 3 is filled
    // although slot 2 is not.
    EXPECT_FALSE(texture.LoadBatch(3.0F));
    EXPECT_TRUE(texture.IsLoaded(1));
    EXPECT_FALSE(texture.IsLoaded(2));
    EXPECT_TRUE(texture.IsLoaded(3));
    EXPECT_EQ(texture.GetHandle(3)->Level0().Data()[0], 0U);  // the default key
    // A missing file in a batch gets a four-line block, without the Source, Number and Description
    // lines that Load writes.
    EXPECT_THAT(LogSince(display, start),
                ElementsAre("--------------------------------------", Dated("Error: \\(Texture\\.LoadBatch\\)"),
                            Dated("Path=" + display.engine.Path()), Dated("Filename=t2\\.png")));

    // Out of range: the three-line report.
    for (const float total : {0.0F, 4.5F}) {
        start = LogLines(display.LogPath()).size();
        // 4.5 would round to 4 (halves to even), which is within the table, yet it is refused: the
        // limit applies to the value as passed, before rounding.
        EXPECT_FALSE(texture.LoadBatch(total));
        EXPECT_THAT(LogSince(display, start),
                    ElementsAre("--------------------------------------", Dated("Error: \\(Texture\\.LoadBatch\\)"),
                                Dated("Total passed < 1 or > texture max\\.")));
    }

    // A damaged file ends the batch: its slot stays empty, later slots keep what they held.
    WriteImage(display.dir / "t2.bmp", 1, 1, {0xFF000002U});
    testing_support::WriteBytes(display.dir / "t1.bmp", {'B', 'M', 0, 0});
    // The picture from t3.png is 3 wide and t2.bmp is 1 wide, so the width of slot 2 tells whether
    // the batch reached it.
    ASSERT_TRUE(texture.Load(2, "t3.png"));
    EXPECT_FALSE(texture.LoadBatch(2.0F, 0, "bmp"));
    // Slot 1 held t1.png from the first batch, so the damaged file emptied it rather than leaving
    // the old texture.
    EXPECT_FALSE(texture.IsLoaded(1));
    EXPECT_EQ(texture.GetWidth(2), 3);
    // 2.5 rounds to 2 (halves to even).
    WriteImage(display.dir / "t1.bmp", 1, 1, {0xFF000001U});
    // Rounding up to 3 would make the batch look for t3.bmp, which does not exist, and return
    // false.
    EXPECT_TRUE(texture.LoadBatch(2.5F, 0, "bmp"));
    EXPECT_EQ(texture.GetWidth(2), 1);
}

ENGINE_TEST(TextureTable, CreateCloneAndCopy) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Texture& texture = display.engine.Texture();
    pyl::TextureTable& table = display.Context().Textures;
    std::vector<std::uint32_t> picture;
    for (std::uint32_t i = 1; i <= 8; ++i) picture.push_back(0xFF000000U | i);
    WriteImage(display.dir / "a.bmp", 4, 2, picture);
    ASSERT_TRUE(texture.Load(2, "a.bmp", 0));

    std::size_t start = LogLines(display.LogPath()).size();
    // Create takes its format from the slot before, so slot 1 has nothing to follow and is refused
    // without a log entry. An empty slot before it, as for slot 5 below, is refused with a report.
    EXPECT_FALSE(texture.Create(1, 16));
    EXPECT_THAT(LogSince(display, start), IsEmpty());
    EXPECT_FALSE(texture.Create(5, 16));  // slot 4 is empty
    EXPECT_FALSE(texture.IsLoaded(5));
    const std::vector<std::string> block = LogSince(display, start);
    ASSERT_EQ(block.size(), 5U);
    EXPECT_THAT(block[1], Dated("Error: \\(Texture\\.Create\\)"));

    ASSERT_TRUE(texture.Create(3, 16));
    EXPECT_EQ(table.Slots[3].Texture->GetFormat(), table.Slots[2].Texture->GetFormat());
    EXPECT_EQ(table.Slots[3].Texture->Level0().GetPool(), gfx::kPoolManaged);
    // Only the format comes from slot 2: its key is 0, while the new slot gets the default key.
    EXPECT_EQ(table.Slots[3].ColorKey, static_cast<std::int32_t>(kMagenta));
    EXPECT_EQ(table.Slots[3].FileName, "");
    EXPECT_FALSE(table.Slots[3].IsRenderTarget);
    // Possible only now that slot 3 is filled; the failed attempt on slot 5 shows what an empty
    // predecessor does.
    ASSERT_TRUE(texture.Create(4, 8, true));
    EXPECT_TRUE(table.Slots[4].IsRenderTarget);
    EXPECT_TRUE(table.Slots[4].Texture->Level0().IsRenderTarget());
    // Direct3D 9 allows render targets only in the default pool, so this one cannot be managed
    // like slot 3.
    EXPECT_EQ(table.Slots[4].Texture->Level0().GetPool(), gfx::kPoolDefault);

    // Clone: a texture like the source's with its pixels and records.
    texture.Clone(2, 6);
    EXPECT_EQ(Pixels(*texture.GetHandle(6)), Pixels(*texture.GetHandle(2)));
    // The clone is a second texture with equal pixels, not another reference to the first.
    EXPECT_NE(texture.GetHandle(6), texture.GetHandle(2));
    EXPECT_EQ(table.Slots[6].FileName, table.Slots[2].FileName);
    // The key is copied from slot 2; Create would have left the default magenta.
    EXPECT_EQ(table.Slots[6].ColorKey, 0);
    texture.Clone(4, 7);
    EXPECT_TRUE(table.Slots[7].IsRenderTarget);
    EXPECT_TRUE(table.Slots[7].Texture->Level0().IsRenderTarget());
    const auto before = texture.GetHandle(2);
    texture.Clone(2, 2);
    EXPECT_EQ(texture.GetHandle(2), before);

    // Copy: every value rounded halves to even; right and bottom from the rounded left and top.
    texture.CopyToTexture(2, 0.5F, 0.5F, 2.5F, 1.0F, 3, 1.5F, 2.5F);  // (0, 0)-(2, 1) to (2, 2)
    const gfx::Surface& copied = texture.GetHandle(3)->Level0();
    // Row 2, column 2 of a texture 16 wide. The two source pixels land in columns 2 and 3; column
    // 4 and row 3, checked next, must stay 0.
    EXPECT_EQ(copied.Data()[2 * 16 + 2], picture[0]);
    EXPECT_EQ(copied.Data()[2 * 16 + 3], picture[1]);
    EXPECT_EQ(copied.Data()[2 * 16 + 4], 0U);
    EXPECT_EQ(copied.Data()[3 * 16 + 2], 0U);
    texture.CopyToTexture(3, 0, 0, 4, 4, 3, 1, 1);  // same slot: nothing
    // Had the copy run, the pixel at (2, 2) would have moved by (1, 1) to here and left
    // picture[0].
    EXPECT_EQ(copied.Data()[3 * 16 + 3], 0U);
}

ENGINE_TEST(TextureTable, SaveFlushAndRelease) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Texture& texture = display.engine.Texture();
    // Most of these pixels have alpha 0 and one is opaque, so a save that dropped or filled in the
    // alpha would show in the comparison.
    WriteImage(display.dir / "a.bmp", 3, 2, {1, 2, 3, 0xFF000004U, 5, 6});
    ASSERT_TRUE(texture.Load(1, "a.bmp", 0));

    for (const auto format : {pyl::PylTextureSaveFormat::BMP, pyl::PylTextureSaveFormat::DDS}) {
        // With false the name is taken relative to the engine's folder, and no extension is added;
        // the failing save below passes true with a full path. Both formats write the same file,
        // the second replacing the first.
        ASSERT_TRUE(texture.Save(1, "saved", false, format));
        gfx::Image image;
        gfx::ImageInfo info;
        ASSERT_EQ(gfx::LoadImageFile(display.dir / "saved", image, &info), gfx::kOk);
        // The enumerators of the save format must keep the same numbers as the platform's file
        // types.
        EXPECT_EQ(static_cast<std::int32_t>(info.fileType), static_cast<std::int32_t>(format));
        EXPECT_EQ(image.pixels, Pixels(*texture.GetHandle(1)));
    }
    const std::size_t start = LogLines(display.LogPath()).size();
    const std::string badPath = display.dir / "no-such-folder/x.bmp";
    EXPECT_FALSE(texture.Save(1, badPath, true));
    const std::vector<std::string> block = LogSince(display, start);
    ASSERT_EQ(block.size(), 6U);
    EXPECT_THAT(block[1], Dated("Error: \\(SaveTexture\\)"));
    EXPECT_THAT(block[2], Dated("File: " + badPath));
    EXPECT_FALSE(texture.Save(9, "x.bmp"));  // an empty slot is a reported failure too

    EXPECT_TRUE(texture.Flush());
    EXPECT_EQ(texture.GetMaxTextureWidth(), 4096);
    EXPECT_EQ(texture.GetMaxTextureHeight(), 4096);
    EXPECT_GT(texture.GetAvailableTextureMemory(), 0);

    pyl::ReleaseAllTextures(display.Context());
    EXPECT_TRUE(texture.IsLoaded(1));  // the record stays for the device-loss recovery
    EXPECT_EQ(texture.GetHandle(1), nullptr);
    // GetWidth asks the texture, which is gone, while the slot's own Width field still holds 3.
    // Code that needs the size after a release has to read the record.
    EXPECT_EQ(texture.GetWidth(1), 0);
    EXPECT_EQ(display.Context().Textures.Slots[1].Width, 3);
    EXPECT_EQ(display.Context().Graphics.SavedBackBuffer, nullptr);
}

// Every member takes any slot number without touching memory outside the table.
ENGINE_TEST(TextureTable, BadSlotNumbersAreRefusedOrIgnored) {
    HeadlessEngine display;
    display.engine.Device().MaxTextures(3);
    ASSERT_TRUE(display.Open());
    pyl::Texture& texture = display.engine.Texture();
    WriteImage(display.dir / "a.bmp", 2, 2, {1, 2, 3, 4});
    ASSERT_TRUE(texture.Load(1, "a.bmp", 0));
    const std::size_t start = LogLines(display.LogPath()).size();

    const std::vector<std::uint32_t> before = Pixels(*texture.GetHandle(1));
    // Runs each drawing member with `slot` as the source. RenderToTexture aims at slot 1, so a bad
    // source that still drew would change the pixels compared at the end.
    const auto drawAll = [&texture](std::int32_t slot) {
        texture.RenderFastest(slot, 0, 0, 1, 1, 0, 0);
        texture.RenderFaster(slot, 0, 0, 1, 1, 0, 0);
        texture.RenderFast(slot, 0, 0, 1, 1, 0, 0);
        texture.Render(slot, 0, 0, 1, 1, 0, 0);
        texture.RenderSkew(slot, 0, 0, 1, 1, 0, 0);
        texture.RenderTransform(slot, 0, 0, 1, 1, gfx::Matrix4::Identity());
        texture.RenderToTexture(slot, 0, 0, 1, 1, 1, 0, 0);
    };
    display.engine.Scene().Begin();
    // Just below the range, just above it (the table has 3 slots) and far outside on both counts
    // of sign.
    for (const std::int32_t outside : {-1, 0, 4, 1000000}) {
        texture.Clone(1, outside);
        // A bad source must leave the good destination as it was, not empty it.
        texture.Clone(outside, 1);
        texture.CopyToTexture(outside, 0, 0, 1, 1, 1, 0, 0);
        texture.CopyToTexture(1, 0, 0, 1, 1, outside, 0, 0);
        EXPECT_EQ(texture.GetWidth(outside), 0);
        EXPECT_EQ(texture.GetHeight(outside), 0);
        EXPECT_EQ(pyl::GetTextureSurfaceWidth(display.Context().Textures, outside), 0);
        EXPECT_EQ(texture.GetHandle(outside), nullptr);
        EXPECT_FALSE(texture.Create(outside, 4));
        drawAll(outside);
        texture.RenderToTexture(1, 0, 0, 1, 1, outside, 0, 0);
    }
    // Slot 2 is inside the table but empty.
    texture.Clone(2, 1);
    texture.CopyToTexture(2, 0, 0, 1, 1, 1, 0, 0);
    texture.CopyToTexture(1, 0, 0, 1, 1, 2, 0, 0);
    EXPECT_EQ(texture.GetWidth(2), 0);
    drawAll(2);
    texture.RenderToTexture(1, 0, 0, 1, 1, 2, 0, 0);
    // Slot 2 has been the destination of a copy and of a draw; neither may create a texture there.
    EXPECT_FALSE(texture.IsLoaded(2));
    display.engine.Scene().Render();
    EXPECT_EQ(Pixels(*texture.GetHandle(1)), before);
    // Has to come before the IsLoaded call below, the one member here that logs a bad slot number.
    // IsLoaded(2) above is in range and writes nothing.
    EXPECT_THAT(LogSince(display, start), IsEmpty());
    EXPECT_FALSE(texture.IsLoaded(4));
    EXPECT_THAT(LogSince(display, start),
                ElementsAre(Dated("Error: Index passed to Texture\\.IsLoaded < 1 or > MaxTextures\\.")));
}

}  // namespace
