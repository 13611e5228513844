// Image files written from surfaces and from images in memory: bitmap and DDS layouts, rectangles, every kind
// read back through the image reader, and the refusals.
#include "pylplatform/gfx/image_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pylplatform/gfx/image_load.h"
#include "temp_dir.h"

namespace {

namespace gfx = plat::gfx;
using testing_support::ReadBytes;
using testing_support::TempDir;

// Puts a little-endian field together: 36 00 00 00 reads as 54. Four bytes must exist from `at`
// on, which is why the tests assert the file size before calling it.
std::uint32_t U32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24));
}

// A 3 x 2 surface: every pixel different, alpha included.
std::shared_ptr<gfx::Surface> Sample(gfx::Format format) {
    // Pixels are set row by row, index i going to column i % 3 and row i / 3, so index 4 is column
    // 1 of the bottom row. Alpha runs from 0x00 to 0xFF, which lets the tests see whether a format
    // or a file kind keeps it.
    auto surface = gfx::Surface::Create(3, 2, format, 0, gfx::kPoolManaged);
    const std::uint32_t pixels[] = {0x80102030U, 0x40405060U, 0xFF708090U, 0x00A0B0C0U, 0x11D0E0F0U, 0x22010203U};
    for (int i = 0; i < 6; ++i) surface->SetPixel(i % 3, i / 3, pixels[i]);
    return surface;
}

TEST(ImageSave, BitmapRowsRunBottomUpAndArePadded) {
    const TempDir dir;
    const std::string path = dir / "shot.bmp";
    ASSERT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileBmp, *Sample(gfx::kFormatX8R8G8B8)), gfx::kOk);
    const std::vector<unsigned char> bytes = ReadBytes(path);
    // The headers take 14 + 40 = 54 bytes. The size is asserted because the checks below index
    // into the data.
    ASSERT_EQ(bytes.size(), 54U + 2 * 12);  // 9 bytes a row, padded to 12
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // The header fields are the file size at 2, the pixel start at 10, the width at 18 and the
    // height at 22. The positive height is what marks the rows as bottom-up.
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 10), 54U);
    EXPECT_EQ(U32(bytes, 18), 3U);
    EXPECT_EQ(U32(bytes, 22), 2U);
    EXPECT_EQ(bytes[28], 24);
    // These are pixels 3 to 5 of the sample, each stored blue, green, red: A0B0C0 becomes C0 B0
    // A0. The last three bytes are padding and must be zero.
    const std::vector<unsigned char> bottomRow(bytes.begin() + 54, bytes.begin() + 66);
    EXPECT_EQ(bottomRow, (std::vector<unsigned char>{0xC0, 0xB0, 0xA0, 0xF0, 0xE0, 0xD0, 0x03, 0x02, 0x01, 0, 0, 0}));
    EXPECT_EQ(bytes[66], 0x30);  // top row, first pixel: blue, green, red
    EXPECT_EQ(bytes[67], 0x20);
    EXPECT_EQ(bytes[68], 0x10);
}

TEST(ImageSave, BitmapOfASurfaceWithAlphaKeepsIt) {
    const TempDir dir;
    const std::string path = dir / "alpha.bmp";
    // The fields are left, top, right, bottom, the last two exclusive, so this selects column 1 of
    // rows 0 and 1.
    const gfx::Rect second{1, 0, 2, 2};  // one column
    ASSERT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileBmp, *Sample(gfx::kFormatA8R8G8B8), &second), gfx::kOk);
    const std::vector<unsigned char> bytes = ReadBytes(path);
    // One 4-byte pixel a row needs no padding. The size also shows that nothing outside the
    // rectangle was written.
    ASSERT_EQ(bytes.size(), 54U + 2 * 4);
    EXPECT_EQ(bytes[28], 32);
    // Sample pixel 4 lies below pixel 1, so it comes first. Stored as blue, green, red, alpha, it
    // reads back as a plain ARGB value.
    EXPECT_EQ(U32(bytes, 54), 0x11D0E0F0U);  // bottom row first
    EXPECT_EQ(U32(bytes, 58), 0x40405060U);
}

TEST(ImageSave, DdsIsUncompressed32BitTopDown) {
    const TempDir dir;
    // One format has alpha and one does not; the file layout stays the same 32 bits a pixel for
    // both.
    for (const gfx::Format format : {gfx::kFormatA8R8G8B8, gfx::kFormatR5G6B5}) {
        const bool alpha = format == gfx::kFormatA8R8G8B8;
        const std::string path = dir / "t.dds";
        ASSERT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileDds, *Sample(format)), gfx::kOk);
        const std::vector<unsigned char> bytes = ReadBytes(path);
        // The four letters of the signature and the 124-byte header make 128 bytes, followed by
        // six pixels of 4 bytes.
        ASSERT_EQ(bytes.size(), 128U + 6 * 4);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "DDS ");
        EXPECT_EQ(U32(bytes, 4), 124U);
        EXPECT_EQ(U32(bytes, 12), 2U);   // height
        EXPECT_EQ(U32(bytes, 16), 3U);   // width
        EXPECT_EQ(U32(bytes, 20), 12U);  // pitch
        EXPECT_EQ(U32(bytes, 76), 32U);  // pixel format record
        // Flag 0x40 declares RGB data and 0x01 adds alpha, so the flags and the alpha mask checked
        // below must change together.
        EXPECT_EQ(U32(bytes, 80), alpha ? 0x41U : 0x40U);
        EXPECT_EQ(U32(bytes, 88), 32U);
        EXPECT_EQ(U32(bytes, 92), 0x00FF0000U);
        EXPECT_EQ(U32(bytes, 104), alpha ? 0xFF000000U : 0U);
        // For R5G6B5 the colour is still expected as the full 0x102030, not rounded to 5 and 6
        // bits; just the missing alpha reads as FF.
        EXPECT_EQ(U32(bytes, 128), alpha ? 0x80102030U : 0xFF102030U);
        // The last sample pixel stands at the end of the file, which shows the rows run top-down.
        EXPECT_EQ(U32(bytes, 128 + 5 * 4), alpha ? 0x22010203U : 0xFF010203U);
    }
}

// Each channel of every pixel within `tolerance` of the expected one.
void ExpectPixelsNear(const gfx::Image& actual, const std::vector<std::uint32_t>& expected, int tolerance) {
    // Both lists are indexed by one counter below, so they must be equally long.
    ASSERT_EQ(actual.pixels.size(), expected.size());
    // Only the largest difference is kept, so a bad picture gives one message with its worst error
    // instead of one for each channel.
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (std::uint32_t shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((actual.pixels[i] >> shift) & 0xFFU);
            const int e = static_cast<int>((expected[i] >> shift) & 0xFFU);
            worst = std::max(worst, std::abs(a - e));
        }
    }
    EXPECT_LE(worst, tolerance);
}

TEST(ImageSave, TheImageReaderGetsThePixelsBack) {
    const TempDir dir;
    struct Case {
        std::int32_t fileFormat;
        gfx::Format format;
        int tolerance;  // JPEG is lossy, and rings most at sharp edges
    };
    // Lossless kinds must match exactly, with and without alpha in the surface. The 3 x 2 sample
    // is mostly edges, hence the wide JPEG tolerance.
    for (const Case c :
         {Case{gfx::kImageFileBmp, gfx::kFormatX8R8G8B8, 0}, Case{gfx::kImageFileBmp, gfx::kFormatA8R8G8B8, 0},
          Case{gfx::kImageFileDds, gfx::kFormatR5G6B5, 0}, Case{gfx::kImageFileDds, gfx::kFormatA8R8G8B8, 0},
          Case{gfx::kImageFilePng, gfx::kFormatX8R8G8B8, 0}, Case{gfx::kImageFilePng, gfx::kFormatA8R8G8B8, 0},
          Case{gfx::kImageFileJpg, gfx::kFormatA8R8G8B8, 16}}) {
        SCOPED_TRACE(testing::Message() << c.fileFormat << "/" << c.format);
        const auto surface = Sample(c.format);
        // The name has no extension and is shared by all cases: the kind comes from the argument
        // when saving and from the content when loading, and each save must replace the file
        // before it.
        const std::string path = dir / "round-trip";
        ASSERT_EQ(gfx::SaveSurfaceToFile(path, c.fileFormat, *surface), gfx::kOk);
        gfx::Image image;
        gfx::ImageInfo info;
        ASSERT_EQ(gfx::LoadImageFile(path, image, &info), gfx::kOk);
        // The cast relies on the save codes and ImageFileType having equal numbers.
        EXPECT_EQ(static_cast<std::int32_t>(info.fileType), c.fileFormat);
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 2);
        std::vector<std::uint32_t> expected;
        for (int i = 0; i < 6; ++i) {
            // JPEG keeps no alpha: the colour comes back opaque.
            const std::uint32_t pixel = surface->Pixel(i % 3, i / 3);
            expected.push_back(c.fileFormat == gfx::kImageFileJpg ? (pixel | 0xFF000000U) : pixel);
        }
        ExpectPixelsNear(image, expected, c.tolerance);
    }
}

// A 37 x 23 picture: smooth colour ramps with a sharp-edged square, and, when translucent, alpha running
// through every value but 255 somewhere.
gfx::Image Picture(bool translucent) {
    // The odd width makes a 24-bit bitmap row 111 bytes long, so padding to 112 is tested too.
    gfx::Image image{37, 23, {}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The square covers columns 10 to 17 and rows 6 to 13.
            const bool square = x >= 10 && x < 18 && y >= 6 && y < 14;
            // The ramps fit a byte without masking only at this size: red reaches 36 x 6 = 216,
            // green 22 x 10 = 220, and blue stays between 84 and 200. A larger picture could spill
            // into the next channel.
            const auto r = static_cast<std::uint32_t>(square ? 250 : x * 6);
            const auto g = static_cast<std::uint32_t>(square ? 20 : y * 10);
            const auto b = static_cast<std::uint32_t>(square ? 30 : 128 + (x - y) * 2);
            const auto a = translucent ? static_cast<std::uint32_t>((x * 23 + y * 7) % 256) : 0xFFU;
            image.pixels.push_back((a << 24U) | (r << 16U) | (g << 8U) | b);
        }
    }
    return image;
}

// The chunk types of a PNG file in order.
std::vector<std::string> PngChunks(const std::vector<std::uint8_t>& png) {
    std::vector<std::string> names;
    // The walk starts after the 8-byte signature. The condition keeps the length and type reads
    // inside the file and ends the loop after the last chunk.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        // PNG lengths are big-endian, unlike the bitmap and DDS fields read by U32. They count the
        // chunk's data alone.
        const std::size_t length = (std::size_t{png[at]} << 24U) | (std::size_t{png[at + 1]} << 16U) |
                                   (std::size_t{png[at + 2]} << 8U) | png[at + 3];
        names.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The 12 covers length, type and checksum. IHDR has 13 data bytes, so the next chunk
        // starts at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return names;
}

TEST(ImageSave, ImagesInMemoryRoundTrip) {
    const TempDir dir;
    struct Case {
        gfx::ImageFileType type;
        bool translucent;
        int tolerance;
    };
    // JPEG appears only with the opaque picture, since it cannot return alpha. Its tolerance of 32
    // allows for the square's hard edges at default quality.
    for (const Case c : {Case{gfx::ImageFileType::kPng, false, 0}, Case{gfx::ImageFileType::kPng, true, 0},
                         Case{gfx::ImageFileType::kBmp, false, 0}, Case{gfx::ImageFileType::kBmp, true, 0},
                         Case{gfx::ImageFileType::kDds, true, 0}, Case{gfx::ImageFileType::kJpg, false, 32}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << (c.translucent ? " translucent" : " opaque"));
        const gfx::Image picture = Picture(c.translucent);
        // The buffer starts with stray bytes: the encoder must replace them, because appending
        // would leave a file whose kind cannot be recognised.
        std::vector<std::uint8_t> bytes = {1, 2, 3};
        ASSERT_EQ(gfx::EncodeImage(picture, c.type, bytes), gfx::kOk);
        gfx::Image decoded;
        gfx::ImageInfo info;
        ASSERT_EQ(gfx::DecodeImage(bytes, decoded, &info), gfx::kOk);
        EXPECT_EQ(info.fileType, c.type);
        EXPECT_EQ(decoded.width, picture.width);
        EXPECT_EQ(decoded.height, picture.height);
        ExpectPixelsNear(decoded, picture.pixels, c.tolerance);

        // The file holds the same bytes, written under its name only.
        const std::string path = dir / "picture";
        ASSERT_EQ(gfx::SaveImageToFile(path, c.type, picture), gfx::kOk);
        // This needs encoding to be repeatable: the same picture and default quality must give
        // identical bytes in two separate runs.
        EXPECT_EQ(ReadBytes(path), bytes);
    }

    // Opaque pictures take the layouts without alpha; PNG files carry nothing but the pixels.
    std::vector<std::uint8_t> bytes;
    // The encoder chooses 24 or 32 bits from the pixels themselves, as no argument mentions alpha.
    // Offset 28 is the bitmap's bit count.
    ASSERT_EQ(gfx::EncodeImage(Picture(false), gfx::ImageFileType::kBmp, bytes), gfx::kOk);
    EXPECT_EQ(bytes[28], 24);
    ASSERT_EQ(gfx::EncodeImage(Picture(true), gfx::ImageFileType::kBmp, bytes), gfx::kOk);
    EXPECT_EQ(bytes[28], 32);
    ASSERT_EQ(gfx::EncodeImage(Picture(false), gfx::ImageFileType::kPng, bytes), gfx::kOk);
    // The colour type follows the 8-byte signature, 8 bytes of chunk length and type, 8 bytes of
    // size and one of bit depth: 8 + 8 + 8 + 1 = 25.
    EXPECT_EQ(bytes[25], 2);  // colour type RGB
    // An exact list means that an added gamma, time or text chunk would fail here.
    EXPECT_EQ(PngChunks(bytes), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_EQ(gfx::EncodeImage(Picture(true), gfx::ImageFileType::kPng, bytes), gfx::kOk);
    EXPECT_EQ(bytes[25], 6);  // RGBA
}

TEST(ImageSave, JpegQualityIsHonoured) {
    const gfx::Image picture = Picture(false);
    std::vector<std::uint8_t> rough;
    std::vector<std::uint8_t> fine;
    ASSERT_EQ(gfx::EncodeImage(picture, gfx::ImageFileType::kJpg, rough, 10), gfx::kOk);
    ASSERT_EQ(gfx::EncodeImage(picture, gfx::ImageFileType::kJpg, fine, 100), gfx::kOk);
    // The size comparison shows that the quality argument reaches the encoder; if it were ignored,
    // both files would be equally long.
    EXPECT_LT(rough.size(), fine.size());
    gfx::Image decoded;
    ASSERT_EQ(gfx::DecodeImage(fine, decoded), gfx::kOk);
    // At quality 100 the limit is 4, against the 32 allowed at default quality for this same
    // picture.
    ExpectPixelsNear(decoded, picture.pixels, 4);
}

TEST(ImageSave, RefusalsLeaveNoFile) {
    const TempDir dir;
    const auto surface = Sample(gfx::kFormatX8R8G8B8);
    const std::string path = dir / "x.img";
    // The right edge, 4, is one past the surface's width of 3.
    const gfx::Rect outside{0, 0, 4, 2};
    // Left equals right, so no column is selected; that is an error, not an empty file.
    const gfx::Rect empty{1, 1, 1, 2};
    // Codes below, between and above the known kinds are all refused.
    for (const std::int32_t code : {-1, 2, 5})
        EXPECT_EQ(gfx::SaveSurfaceToFile(path, code, *surface), gfx::kErrInvalidCall);
    EXPECT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileBmp, *surface, &outside), gfx::kErrInvalidCall);
    EXPECT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileDds, *surface, &empty), gfx::kErrInvalidCall);
    // Depth values are not colours, so no file kind accepts this surface.
    const auto depth = gfx::Surface::Create(3, 2, gfx::kFormatD16, gfx::kUsageDepthStencil, gfx::kPoolDefault);
    EXPECT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileBmp, *depth), gfx::kErrInvalidCall);
    // The request itself is valid but the folder does not exist, hence the other error code. The
    // folder must not be created either, as the final check shows.
    EXPECT_EQ(gfx::SaveSurfaceToFile(dir / "missing/x.bmp", gfx::kImageFileBmp, *surface), gfx::kErrNotAvailable);

    struct Case {
        const char* name;
        gfx::Image image;
        gfx::ImageFileType type;
        int quality;
    };
    const gfx::Image good{2, 1, {0xFF000000U, 0xFFFFFFFFU}};
    // Each entry breaks one rule. The too-wide image has the right number of pixels, so just its
    // side is at fault. Qualities 0 and 101 lie on either side of the allowed range, whose top,
    // 100, is accepted above.
    const std::vector<Case> cases = {
        {"unknown kind", good, static_cast<gfx::ImageFileType>(2), gfx::kJpegQualityDefault},
        {"no pixels", gfx::Image{}, gfx::ImageFileType::kPng, gfx::kJpegQualityDefault},
        {"pixel count short of the size", gfx::Image{2, 2, {0, 0, 0}}, gfx::ImageFileType::kBmp,
         gfx::kJpegQualityDefault},
        {"too wide", gfx::Image{gfx::kMaxImageSide + 1, 1, std::vector<std::uint32_t>(gfx::kMaxImageSide + 1)},
         gfx::ImageFileType::kPng, gfx::kJpegQualityDefault},
        {"quality 0", good, gfx::ImageFileType::kJpg, 0},
        {"quality 101", good, gfx::ImageFileType::kJpg, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused encode must empty the buffer, so that old content is not taken for a result.
        std::vector<std::uint8_t> bytes = {1};
        EXPECT_EQ(gfx::EncodeImage(c.image, c.type, bytes, c.quality), gfx::kErrInvalidCall);
        EXPECT_TRUE(bytes.empty());
        // Saving has to give the same refusal as encoding, before a file appears.
        EXPECT_EQ(gfx::SaveImageToFile(path, c.type, c.image, c.quality), gfx::kErrInvalidCall);
    }
    EXPECT_EQ(gfx::SaveImageToFile(dir / "missing/x.png", gfx::ImageFileType::kPng, good), gfx::kErrNotAvailable);
    // The whole folder is examined, not just `path`, so a partly written file under another name
    // would also be noticed.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A failed save leaves the earlier file of that name as it was.
TEST(ImageSave, FailedSaveKeepsTheOldFile) {
    const TempDir dir;
    const std::string path = dir / "keep.png";
    const gfx::Image first{1, 1, {0xFF123456U}};
    // This save must succeed, or there would be no old file to protect.
    ASSERT_EQ(gfx::SaveImageToFile(path, gfx::ImageFileType::kPng, first), gfx::kOk);
    const std::vector<unsigned char> before = ReadBytes(path);
    // Quality 0 is refused while the path names an existing file. Opening that file for writing
    // before checking the arguments would already have emptied it.
    EXPECT_EQ(gfx::SaveImageToFile(path, gfx::ImageFileType::kJpg, first, 0), gfx::kErrInvalidCall);
    // The comparison is byte for byte, so a rewritten file fails even if it still decodes to the
    // same picture.
    EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
