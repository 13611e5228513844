// Saving a rectangle of a surface as an image file: screenshots and texture saves. The format codes are
// those of the classic image-file interface; two are written:
// - kImageFileBmp (0): a Windows bitmap, bottom-up, 24-bit for surfaces without alpha and 32-bit (alpha in
//   the fourth byte) for surfaces with alpha.
// - kImageFileDds (4): an uncompressed 32-bit DDS image (A8R8G8B8, or X8R8G8B8 with opaque alpha for
//   surfaces without alpha), one level.
// Every other code fails with kErrInvalidCall. The file is written beside its destination and put in place
// only when complete, so a failed save leaves an earlier file of that name untouched.
#pragma once

#include <cstdint>
#include <string>

#include "pylplatform/export.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/surface.h"

namespace plat::gfx {

constexpr std::int32_t kImageFileBmp = 0;
constexpr std::int32_t kImageFileDds = 4;

// Writes `rect` of `surface` (the whole surface when null) to `path`. The rectangle must lie inside the
// surface and be at least one pixel; a colour surface is required. Fails with kErrInvalidCall for a bad
// rectangle, surface or format code, and kErrNotAvailable when the file cannot be written.
[[nodiscard]] PLAT_API Result SaveSurfaceToFile(const std::string& path, std::int32_t fileFormat,
                                                const Surface& surface, const Rect* rect = nullptr);

}  // namespace plat::gfx
