// Image files written from surfaces: bitmap and DDS layouts, rectangles, and the refusals.
#include "pylplatform/gfx/image_save.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pylplatform/gfx/image_load.h"
#include "temp_dir.h"

namespace {

namespace gfx = plat::gfx;
using testing_support::ReadBytes;
using testing_support::TempDir;

std::uint32_t U32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24));
}

// A 3 x 2 surface: every pixel different, alpha included.
std::shared_ptr<gfx::Surface> Sample(gfx::Format format) {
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
    ASSERT_EQ(bytes.size(), 54U + 2 * 12);  // 9 bytes a row, padded to 12
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 10), 54U);
    EXPECT_EQ(U32(bytes, 18), 3U);
    EXPECT_EQ(U32(bytes, 22), 2U);
    EXPECT_EQ(bytes[28], 24);
    const std::vector<unsigned char> bottomRow(bytes.begin() + 54, bytes.begin() + 66);
    EXPECT_EQ(bottomRow, (std::vector<unsigned char>{0xC0, 0xB0, 0xA0, 0xF0, 0xE0, 0xD0, 0x03, 0x02, 0x01, 0, 0, 0}));
    EXPECT_EQ(bytes[66], 0x30);  // top row, first pixel: blue, green, red
    EXPECT_EQ(bytes[67], 0x20);
    EXPECT_EQ(bytes[68], 0x10);
}

TEST(ImageSave, BitmapOfASurfaceWithAlphaKeepsIt) {
    const TempDir dir;
    const std::string path = dir / "alpha.bmp";
    const gfx::Rect second{1, 0, 2, 2};  // one column
    ASSERT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileBmp, *Sample(gfx::kFormatA8R8G8B8), &second), gfx::kOk);
    const std::vector<unsigned char> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 54U + 2 * 4);
    EXPECT_EQ(bytes[28], 32);
    EXPECT_EQ(U32(bytes, 54), 0x11D0E0F0U);  // bottom row first
    EXPECT_EQ(U32(bytes, 58), 0x40405060U);
}

TEST(ImageSave, DdsIsUncompressed32BitTopDown) {
    const TempDir dir;
    for (const gfx::Format format : {gfx::kFormatA8R8G8B8, gfx::kFormatR5G6B5}) {
        const bool alpha = format == gfx::kFormatA8R8G8B8;
        const std::string path = dir / "t.dds";
        ASSERT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileDds, *Sample(format)), gfx::kOk);
        const std::vector<unsigned char> bytes = ReadBytes(path);
        ASSERT_EQ(bytes.size(), 128U + 6 * 4);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "DDS ");
        EXPECT_EQ(U32(bytes, 4), 124U);
        EXPECT_EQ(U32(bytes, 12), 2U);   // height
        EXPECT_EQ(U32(bytes, 16), 3U);   // width
        EXPECT_EQ(U32(bytes, 20), 12U);  // pitch
        EXPECT_EQ(U32(bytes, 76), 32U);  // pixel format record
        EXPECT_EQ(U32(bytes, 80), alpha ? 0x41U : 0x40U);
        EXPECT_EQ(U32(bytes, 88), 32U);
        EXPECT_EQ(U32(bytes, 92), 0x00FF0000U);
        EXPECT_EQ(U32(bytes, 104), alpha ? 0xFF000000U : 0U);
        EXPECT_EQ(U32(bytes, 128), alpha ? 0x80102030U : 0xFF102030U);
        EXPECT_EQ(U32(bytes, 128 + 5 * 4), alpha ? 0x22010203U : 0xFF010203U);
    }
}

TEST(ImageSave, TheImageReaderGetsThePixelsBack) {
    const TempDir dir;
    struct Case {
        std::int32_t fileFormat;
        gfx::Format format;
    };
    for (const Case c :
         {Case{gfx::kImageFileBmp, gfx::kFormatX8R8G8B8}, Case{gfx::kImageFileBmp, gfx::kFormatA8R8G8B8},
          Case{gfx::kImageFileDds, gfx::kFormatR5G6B5}, Case{gfx::kImageFileDds, gfx::kFormatA8R8G8B8}}) {
        const auto surface = Sample(c.format);
        const std::string path = dir / "round-trip";
        ASSERT_EQ(gfx::SaveSurfaceToFile(path, c.fileFormat, *surface), gfx::kOk);
        gfx::Image image;
        gfx::ImageInfo info;
        ASSERT_EQ(gfx::LoadImageFile(path, image, &info), gfx::kOk) << c.fileFormat << "/" << c.format;
        EXPECT_EQ(static_cast<std::int32_t>(info.fileType), c.fileFormat);
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 2);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(image.pixels[static_cast<std::size_t>(i)], surface->Pixel(i % 3, i / 3))
                << c.fileFormat << "/" << c.format << " pixel " << i;
        }
    }
}

TEST(ImageSave, RefusalsLeaveNoFile) {
    const TempDir dir;
    const auto surface = Sample(gfx::kFormatX8R8G8B8);
    const std::string path = dir / "x.img";
    const gfx::Rect outside{0, 0, 4, 2};
    const gfx::Rect empty{1, 1, 1, 2};
    EXPECT_EQ(gfx::SaveSurfaceToFile(path, 1, *surface), gfx::kErrInvalidCall);  // JPEG is not written
    EXPECT_EQ(gfx::SaveSurfaceToFile(path, 3, *surface), gfx::kErrInvalidCall);
    EXPECT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileBmp, *surface, &outside), gfx::kErrInvalidCall);
    EXPECT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileDds, *surface, &empty), gfx::kErrInvalidCall);
    const auto depth = gfx::Surface::Create(3, 2, gfx::kFormatD16, gfx::kUsageDepthStencil, gfx::kPoolDefault);
    EXPECT_EQ(gfx::SaveSurfaceToFile(path, gfx::kImageFileBmp, *depth), gfx::kErrInvalidCall);
    EXPECT_EQ(gfx::SaveSurfaceToFile(dir / "missing/x.bmp", gfx::kImageFileBmp, *surface), gfx::kErrNotAvailable);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
