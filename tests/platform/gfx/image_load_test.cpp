// Image files in: the kind told by content, every supported form of each file kind, damaged and hostile
// files refused, the colour key, linear resampling and textures made from files.
#include "pylplatform/gfx/image_load.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx_test_support.h"
#include "image_fixtures.h"
#include "temp_dir.h"

namespace {

using namespace gfxtest;
using imagefix::Bytes;

// A 3 x 2 picture used by several kinds: odd width, so bitmap rows carry padding.
const std::vector<std::uint32_t> kPicture = {0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU,
                                             0xFFFFFFFFU, 0xFF000000U, 0xFF808040U};

// The check is non-fatal: a failed decode still returns the image, so the caller's pixel
// comparison fails as well and its SCOPED_TRACE names the case. `info` is passed straight on and
// may be null.
Image Decode(const Bytes& bytes, ImageInfo* info = nullptr) {
    Image image;
    EXPECT_EQ(DecodeImage(bytes, image, info), kOk);
    return image;
}

// Each channel within `tolerance` (lossy JPEG).
void ExpectNear(const std::vector<std::uint32_t>& actual, const std::vector<std::uint32_t>& expected, int tolerance) {
    // The loop indexes both lists with one counter, so unequal lengths must stop here. The
    // assertion returns only from this helper, and the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Shifts 0, 8, 16 and 24 pick blue, green, red and alpha, so 0xFF2060A0 is compared as A0,
        // 60, 20, FF. Comparing whole values would let a small difference in red look huge. A
        // tolerance of 0 makes the check exact.
        for (std::uint32_t shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((actual[i] >> shift) & 0xFFU);
            const int e = static_cast<int>((expected[i] >> shift) & 0xFFU);
            EXPECT_NEAR(a, e, tolerance) << "pixel " << i << " shift " << shift;
        }
    }
}

TEST(ImageLoad, KindIsToldByContentNotByName) {
    const testing_support::TempDir dir;
    // `name` is both the trace label and the file name. Each extension contradicts the content or
    // is absent, so a reader that trusted the name would fail on these cases.
    struct Case {
        std::string name;
        Bytes bytes;
        ImageFileType type;
        int tolerance;
    };
    std::vector<std::uint32_t> ddsPixels(kPicture.begin(), kPicture.end());
    // All four entries hold the same picture. Only the JPEG gets a tolerance, because neighbouring
    // pixels of strongly different colours do not survive its compression exactly.
    const std::vector<Case> cases = {
        {"a.png", imagefix::MakeBmp24(3, 2, kPicture), ImageFileType::kBmp, 0},
        {"b.bmp", imagefix::MakePngRgba(3, 2, kPicture), ImageFileType::kPng, 0},
        {"c", imagefix::MakeJpeg(3, 2, kPicture), ImageFileType::kJpg, 12},
        {"d.jpg",
         imagefix::MakeDds(3, 2, 32, imagefix::kDdpfRgb | imagefix::kDdpfAlphaPixels, 0xFF0000U, 0xFF00U, 0xFFU,
                           0xFF000000U, ddsPixels),
         ImageFileType::kDds, 0},
    };
    // Each case takes two routes: the full load through a file, and the header-only read from the
    // bytes in memory. Both must report the same kind and width.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::WriteBytes(dir / c.name, c.bytes);
        Image image;
        ImageInfo info;
        // The lines below read `image` and `info`, so a failed load ends the whole test here and
        // later cases are not run.
        ASSERT_EQ(LoadImageFile(dir / c.name, image, &info), kOk);
        EXPECT_EQ(info.fileType, c.type);
        EXPECT_EQ(info.width, 3);
        EXPECT_EQ(info.height, 2);
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 2);
        ExpectNear(image.pixels, kPicture, c.tolerance);
        // A fresh ImageInfo is used, so nothing left over from the full load can satisfy these
        // checks.
        ImageInfo headerOnly;
        ASSERT_EQ(ReadImageInfo(c.bytes, headerOnly), kOk);
        EXPECT_EQ(headerOnly.fileType, c.type);
        EXPECT_EQ(headerOnly.width, 3);
    }
    Image image;
    // A file that cannot be found has its own code, distinct from the kErrInvalidData given for
    // damaged content.
    EXPECT_EQ(LoadImageFile(dir / "missing.png", image), kErrNotAvailable);
}

TEST(ImageLoad, BitmapForms) {
    using imagefix::BmpSpec;
    // The spec lists width, height, bits a pixel, compression, palette, channel masks and rows in
    // file order. A negative height marks rows stored top-down; otherwise the first row listed is
    // the bottom one, while `expected` starts at the top.
    struct Case {
        const char* name;
        BmpSpec spec;
        std::vector<std::uint32_t> expected;  // top-down
    };
    // Examples of the unpacking: nibbles 0x21 0x10 give indexes 2, 1, 1, and the last nibble is
    // filler. Bits 0x81 0x80 give 1, six zeros, 1, and then the ninth pixel from the second byte's
    // top bit. In 5-5-5, bytes 1F 7C form 0x7C1F: red 31, green 0, blue 31, widened to FF00FF. For
    // plain 32-bit pixels the fourth byte counts as alpha only if some pixel has it non-zero,
    // which is why one case keeps an alpha of 0 and the next becomes opaque.
    const std::vector<Case> cases = {
        {"8-bit paletted, index past the palette is black",
         BmpSpec{3, 1, 8, 0, {0x112233U, 0xFF00FFU}, {}, {{1, 0, 7}}},
         {0xFFFF00FFU, 0xFF112233U, 0xFF000000U}},
        {"4-bit paletted, high nibble first",
         BmpSpec{3, 1, 4, 0, {0x000000U, 0x0000FFU, 0x00FF00U}, {}, {{0x21, 0x10}}},
         {0xFF00FF00U, 0xFF0000FFU, 0xFF0000FFU}},
        {"1-bit paletted",
         BmpSpec{9, 1, 1, 0, {0x000000U, 0xFFFFFFU}, {}, {{0x81, 0x80}}},
         {0xFFFFFFFFU, 0xFF000000U, 0xFF000000U, 0xFF000000U, 0xFF000000U, 0xFF000000U, 0xFF000000U, 0xFFFFFFFFU,
          0xFFFFFFFFU}},
        {"16-bit 5-5-5", BmpSpec{2, 1, 16, 0, {}, {}, {{0x1F, 0x7C, 0xE0, 0x03}}}, {0xFFFF00FFU, 0xFF00FF00U}},
        {"16-bit 5-6-5 bit fields",
         BmpSpec{2, 1, 16, 3, {}, {0xF800U, 0x07E0U, 0x001FU}, {{0x00, 0xF8, 0xE0, 0x07}}},
         {0xFFFF0000U, 0xFF00FF00U}},
        {"32-bit with alpha in the fourth byte",
         BmpSpec{2, 1, 32, 0, {}, {}, {{1, 2, 3, 0x80, 4, 5, 6, 0}}},
         {0x80030201U, 0x00060504U}},
        {"32-bit with the fourth byte 0 everywhere is opaque",
         BmpSpec{2, 1, 32, 0, {}, {}, {{1, 2, 3, 0, 4, 5, 6, 0}}},
         {0xFF030201U, 0xFF060504U}},
        {"32-bit alpha bit fields",
         BmpSpec{1, 1, 32, 6, {}, {0xFF00U, 0xFF0000U, 0xFF000000U, 0xFFU}, {{0x40, 0x11, 0x22, 0x33}}},
         {0x40112233U}},
        {"24-bit bottom-up", BmpSpec{1, 2, 24, 0, {}, {}, {{1, 2, 3}, {4, 5, 6}}}, {0xFF060504U, 0xFF030201U}},
        {"24-bit top-down", BmpSpec{1, -2, 24, 0, {}, {}, {{1, 2, 3}, {4, 5, 6}}}, {0xFF030201U, 0xFF060504U}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageInfo info;
        // `info` is new for each case, so the kind checked below comes from this decode.
        const Image image = Decode(imagefix::MakeBmp(c.spec), &info);
        EXPECT_EQ(info.fileType, ImageFileType::kBmp);
        EXPECT_EQ(image.pixels, c.expected);
    }

    // The small core header of old bitmaps: 16-bit sizes and 3-byte palette entries.
    Bytes core = {'B', 'M'};
    // The file size and reserved fields stay 0, and the decode must still succeed, so the reader
    // may not insist on a correct stored size.
    imagefix::Put32(core, 0);
    imagefix::Put32(core, 0);
    // Pixels start after both headers and two 3-byte palette entries: 14 + 12 + 6 = 32.
    imagefix::Put32(core, 14 + 12 + 6);
    // The header's own length comes first and is what tells this layout from the longer ones.
    imagefix::Put32(core, 12);
    // The four 16-bit fields are width 2, height 1, one plane and 1 bit a pixel.
    imagefix::Put16(core, 2);
    imagefix::Put16(core, 1);
    imagefix::Put16(core, 1);
    imagefix::Put16(core, 1);
    // The palette is black and then 30 20 10, stored blue first, which makes 0x102030. The row
    // byte 0x40 is binary 01000000, so the pixels use indexes 0 and 1; three zero bytes pad the
    // row to four.
    core.insert(core.end(), {0, 0, 0, 0x30, 0x20, 0x10, 0x40, 0, 0, 0});
    EXPECT_EQ(Decode(core).pixels, (std::vector<std::uint32_t>{0xFF000000U, 0xFF102030U}));

    // A palette declaring more entries than an index can reach is read up to the 256th.
    BmpSpec oversized{3, 1, 8, 0, {}, {}, {{0, 255, 1}}};
    // Entry 255 is 0x010100FD because the products carry from channel to channel. The carry into
    // the top byte is hidden by the opaque alpha, so the pixel expected below is 0xFF0100FD. Three
    // hundred entries also push the pixel data further back, so the stored pixel offset has to be
    // followed.
    for (std::uint32_t i = 0; i < 300; ++i) oversized.palette.push_back(i * 0x010203U);
    EXPECT_EQ(Decode(imagefix::MakeBmp(oversized)).pixels,
              (std::vector<std::uint32_t>{0xFF000000U, 0xFF000000U | (255U * 0x010203U), 0xFF010203U}));

    // A colour count beside true-colour pixels is ignored, however large.
    Bytes counted = imagefix::MakeBmp24(3, 2, kPicture);
    // Offset 46 is the colour count: 14 bytes of file header plus 32 into the info header.
    // Treating 100000 as a real palette here would run far past the end of this small file.
    imagefix::Set32(counted, 46, 100000);
    EXPECT_EQ(Decode(counted).pixels, kPicture);
}

// OS/2 2.x bitmaps: the full 64-byte header and the short one that stops after the bit count, both with
// 4-byte palette entries.
TEST(ImageLoad, Os2BitmapHeaders) {
    // Sixteen bytes hold just the header length, two 32-bit sizes, the plane count and the bit
    // count; everything after that must take its default.
    for (const std::uint32_t headerBytes : {16U, 64U}) {
        SCOPED_TRACE(headerBytes);
        Bytes bmp = {'B', 'M'};
        imagefix::Put32(bmp, 0);
        imagefix::Put32(bmp, 0);
        // Two 4-byte palette entries follow the header, so the pixels begin at 38 for the short
        // header and at 86 for the full one.
        imagefix::Put32(bmp, 14 + headerBytes + 2 * 4);
        imagefix::Put32(bmp, headerBytes);
        // Sizes take 32 bits here, against 16 in the 12-byte core header.
        imagefix::Put32(bmp, 3);  // width
        imagefix::Put32(bmp, 2);  // height, bottom-up
        imagefix::Put16(bmp, 1);
        imagefix::Put16(bmp, 1);                       // bits a pixel
        // At this point 30 bytes are written, so the call adds nothing for the short header and 48
        // zero bytes for the full one.
        bmp.resize(14 + headerBytes, 0);               // the rest of the header: uncompressed, full palette
        bmp.insert(bmp.end(), {0x30, 0x20, 0x10, 0});  // palette: blue, green, red, unused
        bmp.insert(bmp.end(), {0x60, 0x50, 0x40, 0});
        // Each row of three bits is padded to four bytes: 0xA0 is binary 101 and 0x40 is 010. The
        // bottom row is stored first, so the expected list starts with the pattern 0 1 0.
        bmp.insert(bmp.end(), {0xA0, 0, 0, 0, 0x40, 0, 0, 0});  // bottom row 1 0 1, top row 0 1 0
        ImageInfo info;
        EXPECT_EQ(Decode(bmp, &info).pixels, (std::vector<std::uint32_t>{0xFF102030U, 0xFF405060U, 0xFF102030U,
                                                                         0xFF405060U, 0xFF102030U, 0xFF405060U}));
        EXPECT_EQ(info.width, 3);
        EXPECT_EQ(info.height, 2);
        // In the full header offset 30 is the compression field, and 1 must be refused. The short
        // header ends exactly at 30, so the same write only changes the first palette entry and
        // the file stays valid.
        imagefix::Set32(bmp, 30, 1);  // OS/2 compressions are not read
        Image image;
        EXPECT_EQ(DecodeImage(bmp, image), headerBytes == 16U ? kOk : kErrInvalidData);
    }
}

TEST(ImageLoad, DdsForms) {
    using imagefix::MakeDds;
    // The two flag sets differ only in declaring alpha, which decides whether the alpha mask is
    // used at all.
    const std::uint32_t rgb = imagefix::kDdpfRgb;
    const std::uint32_t rgba = imagefix::kDdpfRgb | imagefix::kDdpfAlphaPixels;
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::uint32_t> expected;
    };
    // The masks are given as red, green, blue, alpha. In the A8B8G8R8 case red is the lowest byte,
    // so 0x80112233 becomes 0x80332211. The first case passes an alpha mask without the flag, and
    // the fourth bytes 0x00 and 0x80 must both turn into FF. In 1-5-5-5 the single alpha bit
    // widens to 0 or 255: 0x7C00 is red with alpha 0, and 0x801F is opaque blue. Rows are stored
    // top-down, as the 24-bit case shows.
    const std::vector<Case> cases = {
        {"32-bit without the alpha flag is opaque",
         MakeDds(2, 1, 32, rgb, 0xFF0000U, 0xFF00U, 0xFFU, 0xFF000000U, {0x00123456U, 0x80ABCDEFU}),
         {0xFF123456U, 0xFFABCDEFU}},
        {"32-bit A8B8G8R8 order",
         MakeDds(1, 1, 32, rgba, 0xFFU, 0xFF00U, 0xFF0000U, 0xFF000000U, {0x80112233U}),
         {0x80332211U}},
        {"24-bit",
         MakeDds(1, 2, 24, rgb, 0xFF0000U, 0xFF00U, 0xFFU, 0, {0x010203U, 0x040506U}),
         {0xFF010203U, 0xFF040506U}},
        {"16-bit 5-6-5",
         MakeDds(2, 1, 16, rgb, 0xF800U, 0x07E0U, 0x001FU, 0, {0xF81FU, 0x07E0U}),
         {0xFFFF00FFU, 0xFF00FF00U}},
        {"16-bit 1-5-5-5",
         MakeDds(2, 1, 16, rgba, 0x7C00U, 0x03E0U, 0x001FU, 0x8000U, {0x7C00U, 0x801FU}),
         {0x00FF0000U, 0xFF0000FFU}},
    };
    // All these forms are lossless, so pixels are compared exactly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes).pixels, c.expected);
    }
}

TEST(ImageLoad, PngForms) {
    using imagefix::PngSpec;
    // Paletted with transparency entries.
    PngSpec paletted{
        3, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {{0, 1, 2}}, {{255, 0, 0}, {0, 255, 0}, {1, 2, 3}}, {0x00, 0x80}};
    // Two transparency entries serve three colours; the third colour has none and is opaque. A
    // pixel of alpha 0 keeps its red, so the reader does not clear the colour of transparent
    // pixels.
    EXPECT_EQ(Decode(imagefix::MakePng(paletted)).pixels,
              (std::vector<std::uint32_t>{0x00FF0000U, 0x8000FF00U, 0xFF010203U}));
    // 1-bit grey.
    PngSpec grey{10, 1, 1, PNG_COLOR_TYPE_GRAY, false, {{0xA0, 0x40}}, {}, {}};
    // The row bytes 0xA0 0x40 are binary 10100000 01000000. Ten pixels at one bit each need two
    // bytes, and pixel 9 is the second bit of the second byte.
    const Image greyImage = Decode(imagefix::MakePng(grey));
    EXPECT_EQ(greyImage.pixels[0], 0xFFFFFFFFU);
    EXPECT_EQ(greyImage.pixels[1], 0xFF000000U);
    EXPECT_EQ(greyImage.pixels[2], 0xFFFFFFFFU);
    EXPECT_EQ(greyImage.pixels[9], 0xFFFFFFFFU);
    // 16-bit samples are scaled to 8 bits as they stand (no gamma chunk: no light-level conversion).
    PngSpec deep{1, 1, 16, PNG_COLOR_TYPE_RGB, false, {{0x80, 0x80, 0x20, 0x20, 0xFF, 0xFF}}, {}, {}};
    // The sample 0x8080 is 0x80 x 257, so scaling to 8 bits gives exactly 0x80; 0x2020 and 0xFFFF
    // work the same way.
    EXPECT_EQ(Decode(imagefix::MakePng(deep)).pixels, (std::vector<std::uint32_t>{0xFF8020FFU}));
    // Interlaced RGBA of an irregular size.
    std::vector<std::uint32_t> pattern(7 * 5);
    // Every pixel gets its own value, so one put in the wrong place shows up. No channel
    // overflows: at the last index, 34, alpha is 238, red 102, green 170 and blue 238. A larger
    // picture would need smaller factors.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = 0x01000000U * (i * 7U) + 0x00030507U * i;
    PngSpec interlaced{7, 5, 8, PNG_COLOR_TYPE_RGBA, true, {}, {}, {}};
    for (int y = 0; y < 5; ++y) {
        Bytes row;
        for (int x = 0; x < 7; ++x) {
            const std::uint32_t p = pattern[static_cast<std::size_t>(y * 7 + x)];
            // The pixel value is ARGB while the PNG row wants red, green, blue, alpha, hence the
            // shift order 16, 8, 0, 24.
            for (const std::uint32_t shift : {16U, 8U, 0U, 24U}) row.push_back(static_cast<std::uint8_t>(p >> shift));
        }
        interlaced.rows.push_back(row);
    }
    // The file stores the pixels in seven passes, and the reader has to put them back in row
    // order.
    EXPECT_EQ(Decode(imagefix::MakePng(interlaced)).pixels, pattern);
}

// Interlaced 16-bit PNGs of every colour type give the texels of their non-interlaced twins, and those are
// the stored samples scaled to 8 bits. The size makes every one of the seven passes hold pixels.
TEST(ImageLoad, InterlacedDeepPngsMatchTheirTwins) {
    using imagefix::PngSpec;
    // The last passes to open start at column 4 or row 4, so both sides must be at least 5.
    // Neither 11 nor 10 is a multiple of 8, so the passes also end in incomplete 8 x 8 blocks.
    constexpr int kWidth = 11;
    constexpr int kHeight = 10;
    struct Case {
        const char* name;
        int colorType;
        int channels;
    };
    // The channel count has to match the colour type, because it sets how many samples each row
    // carries.
    for (const Case& c : {Case{"grey", PNG_COLOR_TYPE_GRAY, 1}, Case{"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
                          Case{"RGB", PNG_COLOR_TYPE_RGB, 3}, Case{"RGBA", PNG_COLOR_TYPE_RGBA, 4}}) {
        SCOPED_TRACE(c.name);
        // The rows are filled below, while the expected pixels are collected in the same loop from
        // the same samples.
        PngSpec flat{kWidth, kHeight, 16, c.colorType, false, {}, {}, {}};
        std::vector<std::uint32_t> expected;
        for (int y = 0; y < kHeight; ++y) {
            Bytes row;
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t sample[4] = {};
                for (int k = 0; k < c.channels; ++k) {
                    // The factors vary the value by column, row and channel, so swapped channels
                    // or shifted pixels do not match. The mask wraps the sum into a byte: column
                    // 10, row 9, channel 3 gives 1456, kept as 176.
                    sample[k] = static_cast<std::uint32_t>((x * 37 + y * 101 + k * 59) & 0xFF);
                    row.push_back(static_cast<std::uint8_t>(sample[k]));  // 16-bit sample = byte x 257
                    row.push_back(static_cast<std::uint8_t>(sample[k]));
                }
                // The counts 3 and 4 have separate colour samples. The even counts 2 and 4 carry
                // alpha, which is the last sample of the pixel.
                const bool colour = c.channels >= 3;
                const bool alpha = c.channels % 2 == 0;
                const std::uint32_t r = sample[0];
                // Grey kinds have a single light sample, which is repeated in all three colour
                // channels.
                const std::uint32_t g = colour ? sample[1] : sample[0];
                const std::uint32_t b = colour ? sample[2] : sample[0];
                const std::uint32_t a = alpha ? sample[c.channels - 1] : 0xFFU;
                expected.push_back((a << 24U) | (r << 16U) | (g << 8U) | b);
            }
            flat.rows.push_back(row);
        }
        // The twin keeps the same rows in plain top-to-bottom order; only the flag handed to
        // MakePng differs. Both are compared with `expected`, so two decodes that were wrong in
        // the same way would still fail.
        PngSpec interlaced = flat;
        interlaced.interlaced = true;
        EXPECT_EQ(Decode(imagefix::MakePng(flat)).pixels, expected);
        EXPECT_EQ(Decode(imagefix::MakePng(interlaced)).pixels, expected);
    }
}

// A gamma chunk changes nothing: the texels are the stored samples, at 8 and 16 bits.
TEST(ImageLoad, PngGammaChunkIsNotApplied) {
    using imagefix::PngSpec;
    // These are the sample bytes of the specs below, in order, with opaque alpha added.
    const std::vector<std::uint32_t> expected = {0xFF4080C0U, 0xFF10E0F0U};
    // The values cover a linear file, the usual 1/2.2 and its inverse. Had a correction been
    // applied, mid-range samples such as 0x40 would change for at least two of them.
    for (const double gamma : {1.0, 0.45455, 2.2}) {
        SCOPED_TRACE(gamma);
        PngSpec eight{2, 1, 8, PNG_COLOR_TYPE_RGB, false, {{0x40, 0x80, 0xC0, 0x10, 0xE0, 0xF0}}, {}, {}, gamma};
        EXPECT_EQ(Decode(imagefix::MakePng(eight)).pixels, expected);
        // This one is interlaced too, so 16-bit samples, interlacing and the gamma chunk are met
        // in a single decode.
        PngSpec deep{2,    1,
                     16,   PNG_COLOR_TYPE_RGB,
                     true, {{0x40, 0x40, 0x80, 0x80, 0xC0, 0xC0, 0x10, 0x10, 0xE0, 0xE0, 0xF0, 0xF0}},
                     {},   {},
                     gamma};
        EXPECT_EQ(Decode(imagefix::MakePng(deep)).pixels, expected);
    }
}

TEST(ImageLoad, JpegForms) {
    std::vector<std::uint32_t> picture(16 * 8);
    for (int y = 0; y < 8; ++y) {
        // The colour changes at column 8, the border between two 8 x 8 blocks. Each half is flat,
        // which keeps the loss small enough for a tolerance of 3.
        for (int x = 0; x < 16; ++x) picture[static_cast<std::size_t>(y * 16 + x)] = x < 8 ? 0xFF2060A0U : 0xFFE0C010U;
    }
    const Bytes baseline = imagefix::MakeJpeg(16, 8, picture);
    const Bytes progressive = imagefix::RecodeJpeg(baseline, imagefix::JpegRecode::kProgressive);
    // Without this check a recoding that quietly stayed baseline would let the progressive case
    // pass while testing nothing new.
    ASSERT_TRUE(imagefix::ReadJpegFrame(progressive).progressive);
    ExpectNear(Decode(baseline).pixels, picture, 3);
    ExpectNear(Decode(progressive).pixels, picture, 3);
    std::vector<std::uint32_t> grey(16 * 8, 0xFF909090U);
    const Bytes greyJpeg = imagefix::RecodeJpeg(imagefix::MakeJpeg(16, 8, grey), imagefix::JpegRecode::kGrey);
    // One component proves the file is really grey; its single value must spread to red, green and
    // blue with opaque alpha.
    ASSERT_EQ(imagefix::ReadJpegFrame(greyJpeg).components, 1);
    ExpectNear(Decode(greyJpeg).pixels, grey, 1);
}

// Damaged, cut-off and hostile files fail with kErrInvalidData and leave the image empty.
TEST(ImageLoad, DamagedFilesAreRefused) {
    // This pixel is put into the output image before each decode, to show that a failure clears
    // earlier content.
    const std::vector<std::uint32_t> one = {0xFF102030U};
    const Bytes bmp = imagefix::MakeBmp24(3, 2, kPicture);
    const Bytes png = imagefix::MakePngRgba(3, 2, kPicture);
    std::vector<std::uint32_t> big(64 * 64, 0xFF336699U);
    const Bytes jpeg = imagefix::MakeJpeg(64, 64, big);
    const Bytes progressive = imagefix::RecodeJpeg(jpeg, imagefix::JpegRecode::kProgressive);
    const Bytes dds = imagefix::MakeDds(3, 2, 32, imagefix::kDdpfRgb, 0xFF0000U, 0xFF00U, 0xFFU, 0, kPicture);

    // The bytes are taken by value, so the valid original can be reused. `keep` must not exceed
    // the length, or resize would add zeros rather than cut.
    const auto cut = [](Bytes bytes, std::size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    // It also works on a copy, so calls can be nested to change two fields, as the cases of the
    // largest size do.
    const auto patched = [](Bytes bytes, std::size_t at, std::uint32_t value) {
        imagefix::Set32(bytes, at, value);
        return bytes;
    };
    Bytes pngTooWide = png;
    imagefix::SetPngSize(pngTooWide, kMaxImageSide + 1, 1);
    Bytes pngHuge = png;  // a valid header claiming far more rows than its few bytes could inflate to
    imagefix::SetPngSize(pngHuge, kMaxImageSide, kMaxImageSide);
    Bytes pngBadCrc = png;
    // The file ends with the 12-byte IEND chunk, preceded by the 4-byte checksum of the image
    // data, so 20 bytes from the end still lies in the data that checksum covers.
    pngBadCrc[pngBadCrc.size() - 20] ^= 0x55U;  // inside the image data

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Bitmap offsets are 10 for the pixel start, 14 header length, 18 width, 22 height and 30
    // compression; DDS offsets are 4 header length, 12 height and 16 width. Pixel offset
    // 0xFFFFFFF0 plus the 24 pixel bytes wraps to 8 in 32 bits, so a bounds check must not add
    // them that way. Mask 0xF00F has two separate runs of bits. Three palette entries at 1 bit are
    // refused, although 300 at 8 bits are accepted above.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"unknown kind", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
        {"bitmap cut in its pixels", cut(bmp, bmp.size() - 1)},
        {"bitmap cut in its header", cut(bmp, 20)},
        {"bitmap too wide", patched(bmp, 18, kMaxImageSide + 1)},
        {"bitmap of zero width", patched(bmp, 18, 0)},
        {"bitmap claiming the largest size", patched(patched(bmp, 18, kMaxImageSide), 22, kMaxImageSide)},
        {"bitmap run-length compressed", patched(bmp, 30, 1)},
        {"bitmap pixels before the header's end", patched(bmp, 10, 20)},
        {"bitmap pixel offset past the end", patched(bmp, 10, 0xFFFFFFF0U)},
        {"bitmap unknown header size", patched(bmp, 14, 41 + 100)},
        {"bitmap with holes in a mask", imagefix::MakeBmp({1, 1, 16, 3, {}, {0xF00FU, 0x07E0U, 0x001FU}, {{0, 0}}})},
        {"bitmap mask wider than the pixel",
         imagefix::MakeBmp({1, 1, 16, 3, {}, {0x1F0000U, 0x07E0U, 0x1FU}, {{0, 0}}})},
        {"bitmap palette larger than the bit count allows", imagefix::MakeBmp({1, 1, 1, 0, {0, 1, 2}, {}, {{0}}})},
        {"DDS cut in its pixels", cut(dds, dds.size() - 1)},
        {"DDS compressed", imagefix::MakeDds(4, 4, 0, imagefix::kDdpfFourCc, 0, 0, 0, 0, {}, 0x31545844U /* DXT1 */)},
        {"DDS of 8 bits", imagefix::MakeDds(1, 1, 8, imagefix::kDdpfRgb, 0xE0U, 0x1CU, 0x3U, 0, {0})},
        {"DDS of zero height", patched(dds, 12, 0)},
        {"DDS claiming the largest size", patched(patched(dds, 12, kMaxImageSide), 16, kMaxImageSide)},
        {"DDS header size wrong", patched(dds, 4, 100)},
        {"PNG cut in its data", cut(png, png.size() - 20)},
        {"PNG cut in its header", cut(png, 30)},
        {"PNG with a bad checksum", pngBadCrc},
        {"PNG too wide", pngTooWide},
        {"PNG claiming the largest size", pngHuge},
        {"JPEG cut in its data", cut(jpeg, jpeg.size() / 2)},
        {"JPEG without its end marker", cut(jpeg, jpeg.size() - 2)},
        {"progressive JPEG cut", cut(progressive, progressive.size() / 2)},
        {"JPEG cut in its header", cut(jpeg, 40)},
        {"JPEG magic only", {0xFF, 0xD8, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // The image starts non-empty, so an untouched output would fail the check for no pixels.
        image.pixels = one;
        EXPECT_EQ(DecodeImage(c.bytes, image), kErrInvalidData);
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_EQ(image.width, 0);
    }
    ImageInfo info;
    // The side limit already applies when just the header is read, so callers of ReadImageInfo
    // never receive such a size.
    EXPECT_EQ(ReadImageInfo(pngTooWide, info), kErrInvalidData);
}

TEST(ImageLoad, ColorKeyMatchesTheWholeArgbValueOnly) {
    // The second pixel differs from the key in alpha alone and the third in the lowest bit of
    // blue; neither may match.
    Image image{4, 1, {0xFFFF00FFU, 0x80FF00FFU, 0xFFFF00FEU, 0xFF000000U}};
    // A key of 0 turns keying off.
    ApplyColorKey(image, 0);
    EXPECT_EQ(image.pixels[0], 0xFFFF00FFU);
    ApplyColorKey(image, 0xFFFF00FFU);
    // A matching pixel becomes 0 in full, colour included, so filtering it later cannot bring the
    // key colour back.
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x00000000U, 0x80FF00FFU, 0xFFFF00FEU, 0xFF000000U}));
}

TEST(ImageLoad, LinearResampling) {
    // 2 x 1 to 4 x 1: the outer pixels clamp, the inner ones are a quarter and three quarters of the way.
    const Image wide = ResampleLinear(Image{2, 1, {0xFF000000U, 0xFF0000FFU}}, 4, 1);
    // Target centres fall at -0.25, 0.25, 0.75 and 1.25 in source pixels. Blue is then 0, 63.75,
    // 191.25 and 255, rounded to 00, 40, BF and FF.
    EXPECT_EQ(wide.pixels, (std::vector<std::uint32_t>{0xFF000000U, 0xFF000040U, 0xFF0000BFU, 0xFF0000FFU}));
    // 4 x 4 to 2 x 2: each target pixel is the mean of a 2 x 2 block.
    Image square{4, 4, std::vector<std::uint32_t>(16, 0U)};
    // Indexes 0, 1, 4 and 5 are the top-left 2 x 2 block of a picture 4 wide, so its mean stays
    // full white.
    square.pixels[0] = 0xFFFFFFFFU;
    square.pixels[1] = 0xFFFFFFFFU;
    square.pixels[4] = 0xFFFFFFFFU;
    square.pixels[5] = 0xFFFFFFFFU;
    // This is the one lit pixel of the top-right block: 0x80 / 4 = 0x20 in every channel, alpha
    // being averaged like the colours.
    square.pixels[2] = 0x80808080U;
    const Image half = ResampleLinear(square, 2, 2);
    EXPECT_EQ(half.pixels, (std::vector<std::uint32_t>{0xFFFFFFFFU, 0x20202020U, 0U, 0U}));
    // The same size gives the same pixels.
    EXPECT_EQ(ResampleLinear(square, 4, 4).pixels, square.pixels);
}

TEST(ImageLoad, TexturesFromFiles) {
    const testing_support::TempDir dir;
    const auto device = MakeDevice(8, 8);
    // 3 x 5 with a magenta pixel: the texture keeps the file's size and the key clears that pixel.
    std::vector<std::uint32_t> picture(15, 0xFF00FF00U);
    // Index 7 is column 1 of row 2 in a picture 3 wide.
    picture[7] = 0xFFFF00FFU;
    testing_support::WriteBytes(dir / "t1.png", imagefix::MakePngRgba(3, 5, picture));
    std::shared_ptr<Texture> texture;
    ImageInfo info;
    // The later lines dereference `texture`, so a failure has to end the test here.
    ASSERT_EQ(CreateTextureFromFile(*device, dir / "t1.png", kImageSizeFromFile, kImageSizeFromFile, kPoolManaged,
                                    0xFFFF00FFU, texture, &info),
              kOk);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.fileType, ImageFileType::kPng);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 5);
    EXPECT_EQ(texture->GetFormat(), kFormatA8R8G8B8);
    EXPECT_EQ(texture->Level0().GetPool(), kPoolManaged);
    // The texel index equals the picture index. The neighbour checked next shows that keying
    // touched no other colour.
    EXPECT_EQ(texture->Level0().Data()[7], 0U);
    EXPECT_EQ(texture->Level0().Data()[6], 0xFF00FF00U);

    // Scaled to a square: the keyed pixel is filtered as transparent black.
    ASSERT_EQ(CreateTextureFromFile(*device, dir / "t1.png", 6, 6, kPoolManaged, 0xFFFF00FFU, texture), kOk);
    EXPECT_EQ(texture->Width(), 6);
    EXPECT_EQ(texture->Height(), 6);
    EXPECT_EQ(texture->Level0().Data()[0], 0xFF00FF00U);
    // Target (3, 3) samples the source near column 1.25, row 2.42, where the cleared pixel weighs
    // about 0.44, so alpha drops to roughly 143.
    EXPECT_LT(texture->Level0().Data()[3 * 6 + 3] >> 24U, 0xFFU);
    // Without a key the magenta stays.
    ASSERT_EQ(CreateTextureFromFile(*device, dir / "t1.png", kImageSizeFromFile, kImageSizeFromFile, kPoolManaged, 0,
                                    texture),
              kOk);
    EXPECT_EQ(texture->Level0().Data()[7], 0xFFFF00FFU);

    // Larger than the device can hold, a missing file, a damaged one, a bad size argument.
    Caps caps = device->GetDeviceCaps();
    // The pixel list has a fixed length of 4097, so it fits the width only while the device's
    // limit is 4096. Change the two together.
    testing_support::WriteBytes(dir / "wide.bmp", imagefix::MakeBmp24(caps.maxTextureWidth + 1, 1,
                                                                      std::vector<std::uint32_t>(4097, 0xFF000000U)));
    // One size serves as both width and height, and every call writes to the same `texture`.
    const auto load = [&](const std::string& name, int size) {
        return CreateTextureFromFile(*device, dir / name, size, size, kPoolManaged, 0, texture);
    };
    EXPECT_EQ(load("wide.bmp", kImageSizeFromFile), kErrNotAvailable);
    // This success leaves a texture in the variable, which matters for the null check further
    // down.
    EXPECT_EQ(load("wide.bmp", 16), kOk);  // scaled down to what fits
    // A requested size is held to the device limit as well, even when the file itself is small.
    EXPECT_EQ(load("t1.png", caps.maxTextureWidth + 1), kErrNotAvailable);
    EXPECT_EQ(load("missing.png", kImageSizeFromFile), kErrNotAvailable);
    // The bytes begin like a PNG but break off within the signature.
    testing_support::WriteBytes(dir / "bad.png", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    EXPECT_EQ(load("bad.png", kImageSizeFromFile), kErrInvalidData);
    // The last successful load was the scaled one, so null here shows that a failed load clears
    // the caller's pointer.
    EXPECT_EQ(texture, nullptr);
    // Zero is refused as an argument; it does not mean the file's own size.
    EXPECT_EQ(load("t1.png", 0), kErrInvalidCall);
}

}  // namespace
