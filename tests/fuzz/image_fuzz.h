// The body shared by the image-decoder fuzz targets: bytes of the target's file kind either decode into an
// image of the size the header gave or are refused; what decodes is also keyed and resampled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "pylplatform/gfx/image_load.h"

namespace imagefuzz {

// Images above this many pixels are only measured: a small valid JPEG stream can describe a huge picture,
// and decoding one takes long without finding anything new.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 22;

inline int Run(const std::uint8_t* data, std::size_t size, plat::gfx::ImageFileType kind) {
    using namespace plat::gfx;
    const std::span<const std::uint8_t> bytes(data, size);
    ImageInfo info;
    if (Failed(ReadImageInfo(bytes, info))) {
        Image image;
        if (Succeeded(DecodeImage(bytes, image))) std::abort();  // the header must not be looser than the decoder
        return 0;
    }
    if (info.fileType != kind) return 0;
    if (info.width < 1 || info.height < 1 || info.width > kMaxImageSide || info.height > kMaxImageSide) std::abort();
    if (static_cast<std::int64_t>(info.width) * info.height > kMaxDecodedPixels) return 0;
    Image image;
    ImageInfo decodedInfo;
    if (Failed(DecodeImage(bytes, image, &decodedInfo))) {
        if (!image.pixels.empty()) std::abort();
        return 0;
    }
    if (image.width != info.width || image.height != info.height || decodedInfo.width != info.width ||
        image.pixels.size() != static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height)) {
        std::abort();
    }
    ApplyColorKey(image, 0xFFFF00FFU);
    const Image scaled = ResampleLinear(image, 5, 3);
    if (scaled.pixels.size() != 15) std::abort();
    return 0;
}

}  // namespace imagefuzz
