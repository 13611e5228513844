// Image files into pixels and textures: the kind told by content, whole-file reads, the colour key, linear
// resampling and the texture-from-file call. The decoders are in image_bmp_dds.cpp and image_png_jpeg.cpp.
#include "pylplatform/gfx/image_load.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "image_decoders.h"
#include "pylplatform/system/files.h"

namespace plat::gfx {

namespace {

// The largest file worth reading: a 32-bit image of the largest size and generous headers.
constexpr std::int64_t kMaxImageFileBytes =
    static_cast<std::int64_t>(kMaxImageSide) * kMaxImageSide * 4 + (std::int64_t{1} << 20);

using Reader = Result (*)(image::Bytes, ImageInfo&, Image*);

// Compares leading bytes only, so the file's name plays no part. A match just picks the reader,
// which still does its own checks; for PNG that includes the other half of the 8-byte signature.
// Data that is empty or of another kind gives null, which callers must test.
Reader ReaderFor(image::Bytes data) {
    const auto starts = [data](std::initializer_list<std::uint8_t> magic) {
        // The size test comes first so that std::equal never runs past short data.
        return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
    };
    if (starts({0x89, 'P', 'N', 'G'})) return image::ReadPng;
    if (starts({0xFF, 0xD8, 0xFF})) return image::ReadJpeg;
    if (starts({'B', 'M'})) return image::ReadBmp;
    if (starts({'D', 'D', 'S', ' '})) return image::ReadDds;
    return nullptr;
}

// A file that cannot be opened, measured or read in full gives kErrNotAvailable; one over the
// limit gives kErrInvalidData. The resize may throw std::bad_alloc, which both callers catch.
Result ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const File file = File::OpenRead(path);
    if (!file.IsOpen()) return kErrNotAvailable;
    const std::int64_t length = file.Length();
    if (length < 0) return kErrNotAvailable;
    // Tested before the resize, so an oversized file costs no memory.
    if (length > kMaxImageFileBytes) return kErrInvalidData;
    bytes.resize(static_cast<std::size_t>(length));
    return file.ReadExactlyAt(0, bytes.data(), bytes.size()) ? kOk : kErrNotAvailable;
}

// Shift 0 is blue, 8 green, 16 red and 24 alpha. A double lets ResampleLinear take differences
// that are negative.
double Channel(std::uint32_t argb, std::uint32_t shift) {
    return static_cast<double>((argb >> shift) & 0xFFU);
}

}  // namespace

// The null image makes the chosen reader stop once it has the size and kind, before any pixels are
// allocated.
Result ReadImageInfo(std::span<const std::uint8_t> data, ImageInfo& info) {
    const Reader reader = ReaderFor(data);
    return reader == nullptr ? kErrInvalidData : reader(data, info, nullptr);
}

// The image is emptied at the start and again on failure, so a caller never sees half-decoded
// pixels. `info` is written only on success, hence the local copy: readers fill theirs before the
// pixels are decoded.
Result DecodeImage(std::span<const std::uint8_t> data, Image& image, ImageInfo* info) {
    image = Image{};
    const Reader reader = ReaderFor(data);
    if (reader == nullptr) return kErrInvalidData;
    ImageInfo fileInfo;
    Result result = kErrInvalidData;
    try {
        result = reader(data, fileInfo, &image);
    } catch (const std::bad_alloc&) {
        result = kErrOutOfMemory;
    }
    if (Failed(result)) {
        image = Image{};
        return result;
    }
    if (info != nullptr) *info = fileInfo;
    return kOk;
}

// A file that cannot be read leaves `image` as it was, while one that cannot be decoded leaves it
// empty.
Result LoadImageFile(const std::string& path, Image& image, ImageInfo* info) {
    std::vector<std::uint8_t> bytes;
    try {
        if (const Result result = ReadWholeFile(path, bytes); Failed(result)) return result;
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return DecodeImage(bytes, image, info);
}

// The whole word must match, alpha included: the key 0xFFFF00FF clears opaque magenta but not
// 0x80FF00FF. Matches become transparent black, and a key of 0 turns the step off.
void ApplyColorKey(Image& image, std::uint32_t colorKey) {
    if (colorKey == 0) return;
    std::replace(image.pixels.begin(), image.pixels.end(), colorKey, 0U);
}

// Blends the four texels around each target position. Both target sides and both source sides must
// be at least 1, for the division and the clamp in `taps`. Positions depend on the column or row
// alone, so they are worked out once for each.
Image ResampleLinear(const Image& image, int width, int height) {
    Image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Source position of a target pixel centre, and the two texels either side with the weight of the second.
    struct Tap {
        int first;
        int second;
        double weight;
    };
    const auto taps = [](int target, int source) {
        std::vector<Tap> result(static_cast<std::size_t>(target));
        const double scale = static_cast<double>(source) / target;
        for (int i = 0; i < target; ++i) {
            // Maps pixel centres to pixel centres. From 2 texels to 4 the scale is 0.5 and the raw
            // positions are -0.25, 0.25, 0.75 and 1.25; the clamp turns the outer two into 0 and
            // 1, so edges repeat instead of reading outside.
            const double position = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(source - 1));
            // The position is never negative, so the cast rounds down. On the last texel `second`
            // equals `first` and the weight is 0.
            const int first = static_cast<int>(position);
            result[static_cast<std::size_t>(i)] = {first, std::min(first + 1, source - 1), position - first};
        }
        return result;
    };
    const std::vector<Tap> columns = taps(width, image.width);
    const std::vector<Tap> rows = taps(height, image.height);
    const auto texel = [&image](int x, int y) {
        return image
            .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)];
    };
    std::uint32_t* target = out.pixels.data();
    for (const Tap& row : rows) {
        for (const Tap& column : columns) {
            const std::uint32_t p00 = texel(column.first, row.first);
            const std::uint32_t p10 = texel(column.second, row.first);
            const std::uint32_t p01 = texel(column.first, row.second);
            const std::uint32_t p11 = texel(column.second, row.second);
            std::uint32_t argb = 0;
            // Alpha is blended like the colours, so an opaque texel beside a cleared one gives
            // partly transparent pixels between them.
            for (std::uint32_t shift = 0; shift < 32; shift += 8) {
                const double top = Channel(p00, shift) + (Channel(p10, shift) - Channel(p00, shift)) * column.weight;
                const double bottom = Channel(p01, shift) + (Channel(p11, shift) - Channel(p01, shift)) * column.weight;
                const double value = top + (bottom - top) * row.weight;
                // Rounds to the nearest value, 127.5 to 128; the clamp keeps a channel from
                // spilling into its neighbour's bits.
                argb |= static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
            }
            *target++ = argb;
        }
    }
    return out;
}

// `texture` is cleared first and set only at the end, so after any error it is null and `info` is
// unchanged.
Result CreateTextureFromFile(Device& device, const std::string& path, int width, int height, Pool pool,
                             std::uint32_t colorKey, std::shared_ptr<Texture>& texture, ImageInfo* info) {
    texture.reset();
    if ((width < 1 && width != kImageSizeFromFile) || (height < 1 && height != kImageSizeFromFile)) {
        return kErrInvalidCall;
    }
    try {
        std::vector<std::uint8_t> bytes;
        if (const Result result = ReadWholeFile(path, bytes); Failed(result)) return result;
        ImageInfo fileInfo;
        // The header is read on its own first, so a texture too large for the device is refused
        // before any pixels are decoded.
        if (const Result result = ReadImageInfo(bytes, fileInfo); Failed(result)) return result;
        const int textureWidth = width == kImageSizeFromFile ? fileInfo.width : width;
        const int textureHeight = height == kImageSizeFromFile ? fileInfo.height : height;
        const Caps caps = device.GetDeviceCaps();
        if (textureWidth > caps.maxTextureWidth || textureHeight > caps.maxTextureHeight) return kErrNotAvailable;

        Image image;
        if (const Result result = DecodeImage(bytes, image); Failed(result)) return result;
        bytes = {};
        // Has to run before resampling, which blends neighbouring texels into colours that no
        // longer equal the key.
        ApplyColorKey(image, colorKey);
        if (textureWidth != image.width || textureHeight != image.height) {
            image = ResampleLinear(image, textureWidth, textureHeight);
        }
        std::shared_ptr<Texture> made;
        if (const Result result = device.CreateTexture(textureWidth, textureHeight, 1, 0, kFormatA8R8G8B8, pool, made);
            Failed(result)) {
            return result;
        }
        // The pixels are already 0xAARRGGBB words in the size asked for, matching the texture's
        // format, so a plain copy will do.
        std::copy(image.pixels.begin(), image.pixels.end(), made->Level0().Data());
        texture = std::move(made);
        if (info != nullptr) *info = fileInfo;
        return kOk;
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
}

}  // namespace plat::gfx
