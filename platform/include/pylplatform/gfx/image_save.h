// Writing image files: from decoded images in memory and from rectangles of surfaces (screenshots and
// texture saves). The kinds and their codes are those of the classic image-file interface (ImageFileType):
// - kImageFileBmp (0): a Windows bitmap, bottom-up, 24-bit when the pixels are opaque and 32-bit (alpha in
//   the fourth byte) when they carry alpha.
// - kImageFileJpg (1): a baseline JPEG at the given quality, colour at full resolution; alpha is dropped.
// - kImageFilePng (3): an 8-bit RGB PNG when the pixels are opaque, RGBA when they carry alpha; nothing but
//   the pixels is stored (no gamma or colour-space chunk).
// - kImageFileDds (4): an uncompressed 32-bit DDS image (A8R8G8B8, or X8R8G8B8 with opaque alpha), one level.
// Every other code fails with kErrInvalidCall. The image reader gives back exactly the pixels written as BMP,
// PNG and DDS, and JPEG's close to them (except that a 32-bit bitmap whose every alpha is 0 reads as opaque).
// Files are written beside their destination and put in place only when complete, so a failed save leaves
// an earlier file of that name untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pylplatform/export.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/image_load.h"
#include "pylplatform/gfx/surface.h"

namespace plat::gfx {

constexpr std::int32_t kImageFileBmp = static_cast<std::int32_t>(ImageFileType::kBmp);
constexpr std::int32_t kImageFileJpg = static_cast<std::int32_t>(ImageFileType::kJpg);
constexpr std::int32_t kImageFilePng = static_cast<std::int32_t>(ImageFileType::kPng);
constexpr std::int32_t kImageFileDds = static_cast<std::int32_t>(ImageFileType::kDds);

// JPEG quality (1 to 100) where none is given, and of surface saves.
constexpr int kJpegQualityDefault = 90;

// Encodes `image` as a file of kind `fileType` into `bytes` (emptied first). The image carries alpha when
// any pixel's alpha is not 255. Fails with kErrInvalidCall for an unknown kind, a quality outside 1 to 100,
// or an image whose sides are not 1 to kMaxImageSide or whose pixel count does not match them.
[[nodiscard]] PLAT_API Result EncodeImage(const Image& image, ImageFileType fileType, std::vector<std::uint8_t>& bytes,
                                          int jpegQuality = kJpegQualityDefault);
// EncodeImage written to `path`; kErrNotAvailable when the file cannot be written.
[[nodiscard]] PLAT_API Result SaveImageToFile(const std::string& path, ImageFileType fileType, const Image& image,
                                              int jpegQuality = kJpegQualityDefault);

// Writes `rect` of `surface` (the whole surface when null) to `path` as kind `fileFormat`, with alpha when the
// surface's format has it. The rectangle must lie inside the surface and be at least one pixel; a colour
// surface is required. Fails with kErrInvalidCall for a bad rectangle, surface or format code, and
// kErrNotAvailable when the file cannot be written.
[[nodiscard]] PLAT_API Result SaveSurfaceToFile(const std::string& path, std::int32_t fileFormat,
                                                const Surface& surface, const Rect* rect = nullptr);

}  // namespace plat::gfx
