// The image encoders behind image_save.h, one per file kind. Each appends a whole file to `out` from an image
// whose size and pixel count the caller has checked. `withAlpha` false writes the kind's opaque layout.
#pragma once

#include <cstdint>
#include <vector>

#include "pylplatform/gfx/image_load.h"

namespace plat::gfx::image {

using ByteVector = std::vector<std::uint8_t>;

void WriteBmp(const Image& image, bool withAlpha, ByteVector& out);
void WriteDds(const Image& image, bool withAlpha, ByteVector& out);
Result WritePng(const Image& image, bool withAlpha, ByteVector& out);
// JPEG has no alpha: only the colour is written. `quality` is 1 to 100.
Result WriteJpeg(const Image& image, int quality, ByteVector& out);

}  // namespace plat::gfx::image
