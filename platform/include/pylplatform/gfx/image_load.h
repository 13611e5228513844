// Reading image files into 32-bit ARGB pixels and device textures. The kind of file is told by its first
// bytes, never by its name (packed media are extracted under random names):
// - PNG, every colour type and bit depth, interlaced or not (through libpng); 16-bit samples are scaled to
//   8 bits with rounding;
// - JPEG, grey and colour (through libjpeg); data libjpeg only warns about (a cut-off stream) is damage;
// - Windows bitmaps, uncompressed: 1-, 4- and 8-bit paletted, 16-bit (5-5-5 or bit masks), 24-bit and
//   32-bit (alpha from a mask, or from the fourth byte unless that is 0 everywhere), bottom-up or top-down,
//   with the Windows headers and the OS/2 ones (12, 16 and 64 bytes); a palette declaring more than 256
//   entries is read up to the 256th;
// - DDS, uncompressed 16-, 24- and 32-bit RGB with bit masks (the first surface, level 0).
// Pixels are the samples as the file stores them, whatever its kind: no gamma or colour-profile chunk is
// applied, so one picture gives the same pixels as PNG, BMP, JPEG or DDS and colour keys match.
// Files are distrusted: the size a header gives is checked against kMaxImageSide and against the data the
// file can hold before any pixel buffer is allocated, and a damaged or unsupported file fails with
// kErrInvalidData.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pylplatform/export.h"
#include "pylplatform/gfx/device.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/surface.h"

namespace plat::gfx {

constexpr Result kErrInvalidData = MakeFailure(0x88760B59U);  // not an image file that can be read

// The largest width and height an image file may have.
constexpr int kMaxImageSide = 16384;

// The file kinds, numbered as the classic image-file interface numbers them.
enum class ImageFileType : std::int32_t { kBmp = 0, kJpg = 1, kPng = 3, kDds = 4 };

struct PLAT_API ImageInfo {
    int width = 0;
    int height = 0;
    ImageFileType fileType = ImageFileType::kBmp;
};

// Decoded pixels: 0xAARRGGBB, rows top-down and packed. Files without alpha give alpha 255.
struct PLAT_API Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Reads only what is needed to tell the kind and size of an image.
[[nodiscard]] PLAT_API Result ReadImageInfo(std::span<const std::uint8_t> data, ImageInfo& info);
// Decodes a whole image held in memory. `info`, when given, receives what ReadImageInfo would.
[[nodiscard]] PLAT_API Result DecodeImage(std::span<const std::uint8_t> data, Image& image, ImageInfo* info = nullptr);
// Reads and decodes a file; kErrNotAvailable when it cannot be read.
[[nodiscard]] PLAT_API Result LoadImageFile(const std::string& path, Image& image, ImageInfo* info = nullptr);

// Every pixel that equals `colorKey` exactly (alpha included) becomes 0x00000000. A key of 0 changes nothing.
PLAT_API void ApplyColorKey(Image& image, std::uint32_t colorKey);
// The image resampled to width x height with bilinear filtering (pixel centres mapped onto each other,
// edges clamped; channels filtered separately). Both sizes must be at least 1.
PLAT_API Image ResampleLinear(const Image& image, int width, int height);

// Width or height of CreateTextureFromFile taken from the file.
constexpr int kImageSizeFromFile = -1;

// Makes a one-level A8R8G8B8 texture from an image file: the colour key is applied to the file's pixels
// first, then the image is resampled to `width` x `height` with the linear filter when either is given
// (not kImageSizeFromFile) and differs from the file's; otherwise the texture keeps the file's pixel size.
// Sizes beyond the device's texture capabilities fail before the pixels are decoded. `info` receives the
// file's own description.
[[nodiscard]] PLAT_API Result CreateTextureFromFile(Device& device, const std::string& path, int width, int height,
                                                    Pool pool, std::uint32_t colorKey,
                                                    std::shared_ptr<Texture>& texture, ImageInfo* info = nullptr);

}  // namespace plat::gfx
