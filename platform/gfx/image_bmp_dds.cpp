// Readers of the two uncompressed image files: Windows bitmaps and DDS images. Every offset is checked
// against the data, and the pixel rows a header promises must all be present before pixels are allocated.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "image_decoders.h"

namespace plat::gfx::image {

// The shift is the count of zero bits below the mask, and the maximum is the mask moved down to
// bit 0. For 0x03E0 they are 5 and 31, so Extract scales a field value of 16 to (16 * 255 + 15) /
// 31 = 132. A zero mask is accepted and leaves the channel empty; a refused mask leaves it empty
// too.
bool ChannelMask::Set(std::uint32_t mask, int bitCount) {
    mask_ = 0;
    if (mask == 0) return true;
    // Shifting a 32-bit value by 32 is undefined, so a 32-bit pixel skips the test; no mask bit
    // could lie beyond it anyway.
    if (bitCount < 32 && (mask >> static_cast<std::uint32_t>(bitCount)) != 0) return false;
    const auto shift = static_cast<std::uint32_t>(std::countr_zero(mask));
    const std::uint32_t bits = mask >> shift;
    // Adding 1 to an unbroken run of ones carries past it: 0111 & 1000 is 0, but 0101 & 0110
    // leaves 0100. A full 32-bit mask wraps to 0 and passes.
    if ((bits & (bits + 1U)) != 0) return false;  // holes in the mask
    mask_ = mask;
    shift_ = shift;
    max_ = bits;
    return true;
}

// Alpha alone may be zero, which makes ToArgb return opaque pixels. The chain stops at the first
// bad mask, so after false the set may be half updated and must not be used.
bool PixelMasks::Set(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a, int bitCount) {
    if (r == 0 || g == 0 || b == 0) return false;
    return red.Set(r, bitCount) && green.Set(g, bitCount) && blue.Set(b, bitCount) && alpha.Set(a, bitCount);
}

namespace {

// ---- Windows bitmaps ------------------------------------------------------------------------------------

constexpr std::size_t kBmpFileHeaderBytes = 14;
constexpr std::uint32_t kBmpCoreHeaderBytes = 12;
constexpr std::uint32_t kBmpOs2ShortHeaderBytes = 16;  // the OS/2 2.x header cut after the bit count
constexpr std::uint32_t kBmpInfoHeaderBytes = 40;
constexpr std::uint32_t kBmpOs2HeaderBytes = 64;
constexpr std::uint32_t kBmpLargestPalette = 256;
constexpr std::uint32_t kBmpLargestHeaderBytes = 124;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

// Filled by ParseBmpHeader and then read by DecodeBmpRows, which does no bounds checks of its own:
// the offsets, counts and size here must have passed the parser first.
struct BmpHeader {
    // Both sides are 64-bit so that negating the lowest 32-bit height cannot overflow before
    // SizeAllowed sees it.
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive here
    bool topDown = false;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t pixelOffset = 0;
    std::size_t paletteOffset = 0;
    // 4 bytes are blue, green, red and one the decoder skips; the 12-byte header's palettes have
    // just the three colours.
    std::uint32_t paletteEntryBytes = 4;
    std::uint32_t paletteCount = 0;
    PixelMasks masks;
    bool fourthByteAlpha = false;  // 32-bit without masks: the fourth byte may carry alpha
};

// Checks run from the header fields to the size, then the palette or masks, and last the pixel
// range, since each step relies on the ones before. After a failure `h` may be partly filled, so
// use it only on kOk.
Result ParseBmpHeader(Bytes data, BmpHeader& h) {
    if (data.size() < kBmpFileHeaderBytes + kBmpCoreHeaderBytes || data[0] != 'B' || data[1] != 'M') {
        return kErrInvalidData;
    }
    std::uint32_t headerBytes = 0;
    if (!ReadU32(data, 10, h.pixelOffset) || !ReadU32(data, 14, headerBytes)) return kErrInvalidData;
    std::uint32_t planes = 0;
    std::uint32_t maskBytesAfterHeader = 0;
    if (headerBytes == kBmpCoreHeaderBytes) {
        std::uint32_t w = 0;
        std::uint32_t hgt = 0;
        if (!ReadU16(data, 18, w) || !ReadU16(data, 20, hgt) || !ReadU16(data, 22, planes) ||
            !ReadU16(data, 24, h.bitCount)) {
            return kErrInvalidData;
        }
        h.width = w;
        h.height = hgt;
        h.paletteEntryBytes = 3;
    } else if (headerBytes == kBmpOs2ShortHeaderBytes ||
               (headerBytes >= kBmpInfoHeaderBytes && headerBytes <= kBmpLargestHeaderBytes)) {
        // The short OS/2 header holds the first fields of the 40-byte one; the rest count as 0.
        std::uint32_t w = 0;
        std::uint32_t hgt = 0;
        if (!ReadU32(data, 18, w) || !ReadU32(data, 22, hgt) || !ReadU16(data, 26, planes) ||
            !ReadU16(data, 28, h.bitCount)) {
            return kErrInvalidData;
        }
        // The 16-byte header ends at offset 14 + 16 = 30, just where the compression field would
        // start, so both fields keep their defaults there.
        if (headerBytes >= kBmpInfoHeaderBytes &&
            (!ReadU32(data, 30, h.compression) || !ReadU32(data, 46, h.paletteCount))) {
            return kErrInvalidData;
        }
        // OS/2 numbers its compressions differently and has no bit-field masks: only uncompressed pixels.
        const bool os2 = headerBytes == kBmpOs2ShortHeaderBytes || headerBytes == kBmpOs2HeaderBytes;
        if (os2 && h.compression != kBiRgb) return kErrInvalidData;
        // The sides are stored as signed 32-bit numbers. A height of 0xFFFFFFFE is -2, meaning 2
        // rows stored top row first; a negative width stays negative and is refused by
        // SizeAllowed.
        h.width = static_cast<std::int32_t>(w);
        h.height = static_cast<std::int32_t>(hgt);
        if (h.height < 0) {
            h.height = -h.height;
            h.topDown = true;
        }
    } else {
        return kErrInvalidData;
    }
    // This has to come before the row arithmetic below, which converts the sides to unsigned: a
    // negative width would turn into a huge one.
    if (planes != 1 || !SizeAllowed(h.width, h.height)) return kErrInvalidData;

    const std::size_t afterHeader = kBmpFileHeaderBytes + headerBytes;
    switch (h.bitCount) {
        case 1:
        case 4:
        case 8: {
            if (h.compression != kBiRgb) return kErrInvalidData;
            const std::uint32_t full = 1U << h.bitCount;
            // A count of 0 stands for the full palette, for example 16 entries at 4 bits. The
            // 12-byte header has no count field at all.
            if (h.paletteCount == 0 || headerBytes == kBmpCoreHeaderBytes) h.paletteCount = full;
            // No index can reach past 256 entries: a longer palette is read up to there.
            h.paletteCount = std::min(h.paletteCount, kBmpLargestPalette);
            // After the cap this can only refuse 1-bit and 4-bit files: 300 entries at 8 bits
            // become 256 and pass, while 17 entries at 4 bits fail.
            if (h.paletteCount > full) return kErrInvalidData;
            h.paletteOffset = afterHeader;
            const std::size_t paletteBytes = static_cast<std::size_t>(h.paletteCount) * h.paletteEntryBytes;
            // The first test keeps the unsigned subtraction in the second from wrapping round.
            if (afterHeader > data.size() || data.size() - afterHeader < paletteBytes) return kErrInvalidData;
            break;
        }
        case 16:
        case 24:
        case 32: {
            h.paletteCount = 0;  // a palette beside true-colour pixels is only a hint for old displays
            std::uint32_t r = 0;
            std::uint32_t g = 0;
            std::uint32_t b = 0;
            std::uint32_t a = 0;
            if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
                if (h.bitCount == 24) return kErrInvalidData;
                // Masks follow the 40-byte header, or sit inside a longer one.
                std::size_t at = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
                // The four masks take offsets 54 to 69, and a 56-byte header ends at 70, so it is
                // the shortest that holds the alpha mask. Without one, `a` stays 0 and the image
                // is opaque.
                const bool withAlpha = h.compression == kBiAlphaBitfields || headerBytes >= 56;
                // Masks behind a 40-byte header push the earliest allowed pixel offset back, from
                // 54 to 66 with three masks or 70 with four.
                if (headerBytes == kBmpInfoHeaderBytes) maskBytesAfterHeader = withAlpha ? 16 : 12;
                if (!ReadU32(data, at, r) || !ReadU32(data, at + 4, g) || !ReadU32(data, at + 8, b) ||
                    (withAlpha && !ReadU32(data, at + 12, a))) {
                    return kErrInvalidData;
                }
            } else if (h.compression == kBiRgb) {
                if (h.bitCount == 16) {
                    // Five bits for each colour; the top bit of the 16 belongs to no mask and is
                    // ignored.
                    r = 0x7C00U;
                    g = 0x03E0U;
                    b = 0x001FU;
                } else {
                    r = 0x00FF0000U;
                    g = 0x0000FF00U;
                    b = 0x000000FFU;
                    // The fourth byte is not given to the alpha mask, because whether it means
                    // anything is known only after all pixels have been seen.
                    h.fourthByteAlpha = h.bitCount == 32;
                }
            } else {
                return kErrInvalidData;
            }
            if (!h.masks.Set(r, g, b, a, static_cast<int>(h.bitCount))) return kErrInvalidData;
            break;
        }
        default:
            return kErrInvalidData;
    }
    if (h.pixelOffset < afterHeader + maskBytesAfterHeader) return kErrInvalidData;

    // Rows are padded to whole 32-bit words; all of them must be in the file.
    const auto rowBytes = ((static_cast<std::uint64_t>(h.width) * h.bitCount + 31U) / 32U) * 4U;
    const auto pixelBytes = rowBytes * static_cast<std::uint64_t>(h.height);
    // Testing the offset first keeps the subtraction from wrapping. The last row has to be there
    // with its padding too.
    if (h.pixelOffset > data.size() || data.size() - h.pixelOffset < pixelBytes) return kErrInvalidData;
    return kOk;
}

// Needs a header accepted by ParseBmpHeader and an image already sized to it by AllocatePixels,
// because rows are written straight into the pixel array.
void DecodeBmpRows(Bytes data, const BmpHeader& h, Image& image) {
    const auto width = static_cast<std::size_t>(h.width);
    // Must stay the same formula as in ParseBmpHeader: that one decided how many bytes had to be
    // present, and this one decides which are read.
    const std::size_t rowBytes = ((width * h.bitCount + 31U) / 32U) * 4U;
    std::uint32_t palette[256] = {};
    // The count is 0 for 16, 24 and 32 bits, so this loop does nothing there. Entries start with
    // blue, and alpha is set to 255 whatever a fourth byte holds.
    for (std::uint32_t i = 0; i < h.paletteCount; ++i) {
        const std::uint8_t* entry = data.data() + h.paletteOffset + static_cast<std::size_t>(i) * h.paletteEntryBytes;
        palette[i] = 0xFF000000U | (static_cast<std::uint32_t>(entry[2]) << 16U) |
                     (static_cast<std::uint32_t>(entry[1]) << 8U) | entry[0];
    }
    bool anyAlpha = false;
    for (std::size_t fileRow = 0; fileRow < static_cast<std::size_t>(h.height); ++fileRow) {
        const std::uint8_t* row = data.data() + h.pixelOffset + fileRow * rowBytes;
        // Unless the height was negative, the file starts with the bottom row: of 4 rows, file row
        // 0 goes to y = 3.
        const std::size_t y = h.topDown ? fileRow : static_cast<std::size_t>(h.height) - 1 - fileRow;
        std::uint32_t* out = image.pixels.data() + y * width;
        if (h.bitCount <= 8) {
            const std::uint32_t perByte = 8U / h.bitCount;
            const std::uint32_t indexMask = (1U << h.bitCount) - 1U;
            for (std::size_t x = 0; x < width; ++x) {
                // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 shifts
                // by 4 and x = 1 by 0, so the byte 0xA3 gives index 10, then 3.
                const std::uint32_t shift = (perByte - 1U - static_cast<std::uint32_t>(x % perByte)) * h.bitCount;
                const std::uint32_t index = (row[x / perByte] >> shift) & indexMask;
                // An index past the palette reads as opaque black.
                out[x] = index < h.paletteCount ? palette[index] : 0xFF000000U;
            }
            continue;
        }
        const int pixelBytes = static_cast<int>(h.bitCount / 8U);
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = PackedPixel(row + x * static_cast<std::size_t>(pixelBytes), pixelBytes);
            out[x] = h.masks.ToArgb(pixel);
            if (h.fourthByteAlpha) {
                // The alpha mask is empty in this case, so ToArgb has just set alpha to 255; the
                // file's own byte replaces it.
                out[x] = (out[x] & 0x00FFFFFFU) | (pixel & 0xFF000000U);
                anyAlpha = anyAlpha || (pixel >> 24U) != 0;
            }
        }
    }
    // Most 32-bit bitmaps leave the fourth byte 0: such a file is opaque.
    if (h.fourthByteAlpha && !anyAlpha) {
        // All alpha bytes are 0 at this point, so OR is enough to set them to 255 and leaves the
        // colours alone.
        for (std::uint32_t& pixel : image.pixels) pixel |= 0xFF000000U;
    }
}

// ---- DDS images -----------------------------------------------------------------------------------------

constexpr std::size_t kDdsDataOffset = 128;  // "DDS " and the 124-byte header
constexpr std::uint32_t kDdsHeaderBytes = 124;
constexpr std::uint32_t kDdsPixelFormatBytes = 32;
constexpr std::uint32_t kDdpfAlphaPixels = 0x1;
constexpr std::uint32_t kDdpfFourCc = 0x4;
constexpr std::uint32_t kDdpfRgb = 0x40;

}  // namespace

// A null `image` still gets the full header, palette and pixel-range checks, so success means the
// pixel rows are present as well. `info` is left alone when parsing fails.
Result ReadBmp(Bytes data, ImageInfo& info, Image* image) {
    BmpHeader header;
    if (const Result result = ParseBmpHeader(data, header); Failed(result)) return result;
    info = ImageInfo{static_cast<int>(header.width), static_cast<int>(header.height), ImageFileType::kBmp};
    if (image == nullptr) return kOk;
    AllocatePixels(*image, info.width, info.height);
    DecodeBmpRows(data, header, *image);
    return kOk;
}

// Reads one image from offset 128, its rows top-down and back to back with no padding; bytes after
// it are ignored. `info` is written only after all checks have passed.
Result ReadDds(Bytes data, ImageInfo& info, Image* image) {
    std::uint32_t headerBytes = 0;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint32_t formatBytes = 0;
    std::uint32_t flags = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t masks[4] = {};
    if (data.size() < kDdsDataOffset || data[0] != 'D' || data[1] != 'D' || data[2] != 'S' || data[3] != ' ' ||
        !ReadU32(data, 4, headerBytes) || !ReadU32(data, 12, height) || !ReadU32(data, 16, width) ||
        !ReadU32(data, 76, formatBytes) || !ReadU32(data, 80, flags) || !ReadU32(data, 88, bitCount) ||
        !ReadU32(data, 92, masks[0]) || !ReadU32(data, 96, masks[1]) || !ReadU32(data, 100, masks[2]) ||
        !ReadU32(data, 104, masks[3])) {
        return kErrInvalidData;
    }
    // Only uncompressed RGB is read; compressed (four-character code) images are refused.
    if (headerBytes != kDdsHeaderBytes || formatBytes != kDdsPixelFormatBytes || (flags & kDdpfFourCc) != 0 ||
        (flags & kDdpfRgb) == 0 || (bitCount != 16 && bitCount != 24 && bitCount != 32) ||
        !SizeAllowed(width, height)) {
        return kErrInvalidData;
    }
    PixelMasks pixelMasks;
    // The alpha mask field counts only when its flag is set; otherwise a mask of 0 makes the
    // pixels opaque.
    const std::uint32_t alphaMask = (flags & kDdpfAlphaPixels) != 0 ? masks[3] : 0U;
    if (!pixelMasks.Set(masks[0], masks[1], masks[2], alphaMask, static_cast<int>(bitCount))) return kErrInvalidData;
    const std::size_t pixelBytes = bitCount / 8U;
    // Widened to 64 bits before multiplying, since the 32-bit product could wrap and let a short
    // file through.
    const std::uint64_t needed = static_cast<std::uint64_t>(width) * height * pixelBytes;
    // The size was checked against the 128-byte offset above, so the subtraction cannot wrap.
    if (data.size() - kDdsDataOffset < needed) return kErrInvalidData;

    info = ImageInfo{static_cast<int>(width), static_cast<int>(height), ImageFileType::kDds};
    if (image == nullptr) return kOk;
    AllocatePixels(*image, info.width, info.height);
    const std::uint8_t* source = data.data() + kDdsDataOffset;
    // The image holds width * height pixels, so `source` advances by exactly the `needed` bytes
    // checked above.
    for (std::uint32_t& pixel : image->pixels) {
        pixel = pixelMasks.ToArgb(PackedPixel(source, static_cast<int>(pixelBytes)));
        source += pixelBytes;
    }
    return kOk;
}

}  // namespace plat::gfx::image
