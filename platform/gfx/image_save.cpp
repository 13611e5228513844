// Image-file writers for surfaces: Windows bitmaps and uncompressed DDS images, written row by row.
#include "pylplatform/gfx/image_save.h"

#include <array>
#include <cstddef>
#include <vector>

#include "pylplatform/system/files.h"

namespace plat::gfx {

namespace {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void U8(std::uint32_t value) { out_.push_back(static_cast<std::uint8_t>(value & 0xFFU)); }
    void U16(std::uint32_t value) {
        U8(value);
        U8(value >> 8U);
    }
    void U32(std::uint32_t value) {
        U16(value & 0xFFFFU);
        U16(value >> 16U);
    }

private:
    std::vector<std::uint8_t>& out_;
};

constexpr std::uint32_t kBmpFileHeaderBytes = 14;
constexpr std::uint32_t kBmpInfoHeaderBytes = 40;
constexpr std::uint32_t kDdsHeaderBytes = 124;
constexpr std::uint32_t kDdsPixelFormatBytes = 32;

// Both files are little-endian; a pixel goes out as blue, green, red (and alpha).
void PutPixel(std::vector<std::uint8_t>& row, std::uint32_t argb, bool withAlpha) {
    row.push_back(static_cast<std::uint8_t>(argb & 0xFFU));
    row.push_back(static_cast<std::uint8_t>((argb >> 8U) & 0xFFU));
    row.push_back(static_cast<std::uint8_t>((argb >> 16U) & 0xFFU));
    if (withAlpha) row.push_back(static_cast<std::uint8_t>(argb >> 24U));
}

std::vector<std::uint8_t> BmpHeader(std::uint32_t width, std::uint32_t height, bool withAlpha, std::uint32_t rowBytes) {
    const std::uint32_t pixelBytes = rowBytes * height;
    std::vector<std::uint8_t> header;
    ByteWriter w(header);
    w.U8('B');
    w.U8('M');
    w.U32(kBmpFileHeaderBytes + kBmpInfoHeaderBytes + pixelBytes);
    w.U32(0);  // reserved
    w.U32(kBmpFileHeaderBytes + kBmpInfoHeaderBytes);
    w.U32(kBmpInfoHeaderBytes);
    w.U32(width);
    w.U32(height);  // positive: rows run bottom-up
    w.U16(1);       // planes
    w.U16(withAlpha ? 32 : 24);
    w.U32(0);  // uncompressed
    w.U32(pixelBytes);
    w.U32(2835);  // 72 dots per inch, both ways
    w.U32(2835);
    w.U32(0);  // no palette
    w.U32(0);
    return header;
}

std::vector<std::uint8_t> DdsHeader(std::uint32_t width, std::uint32_t height, bool withAlpha) {
    constexpr std::uint32_t kCaps = 0x1;
    constexpr std::uint32_t kHeight = 0x2;
    constexpr std::uint32_t kWidth = 0x4;
    constexpr std::uint32_t kPitch = 0x8;
    constexpr std::uint32_t kPixelFormat = 0x1000;
    constexpr std::uint32_t kAlphaPixels = 0x1;
    constexpr std::uint32_t kRgb = 0x40;
    constexpr std::uint32_t kCapsTexture = 0x1000;

    std::vector<std::uint8_t> header;
    ByteWriter w(header);
    for (const char c : {'D', 'D', 'S', ' '}) w.U8(static_cast<std::uint8_t>(c));
    w.U32(kDdsHeaderBytes);
    w.U32(kCaps | kHeight | kWidth | kPitch | kPixelFormat);
    w.U32(height);
    w.U32(width);
    w.U32(width * 4U);  // pitch
    w.U32(0);           // depth
    w.U32(0);           // mip levels: just the one
    for (int i = 0; i < 11; ++i) w.U32(0);
    w.U32(kDdsPixelFormatBytes);
    w.U32(withAlpha ? (kRgb | kAlphaPixels) : kRgb);
    w.U32(0);  // no four-character code
    w.U32(32);
    w.U32(0x00FF0000U);
    w.U32(0x0000FF00U);
    w.U32(0x000000FFU);
    w.U32(withAlpha ? 0xFF000000U : 0U);
    w.U32(kCapsTexture);
    for (int i = 0; i < 4; ++i) w.U32(0);  // further caps, reserved
    return header;
}

}  // namespace

Result SaveSurfaceToFile(const std::string& path, std::int32_t fileFormat, const Surface& surface, const Rect* rect) {
    if (fileFormat != kImageFileBmp && fileFormat != kImageFileDds) return kErrInvalidCall;
    if (!IsColorFormat(surface.GetFormat())) return kErrInvalidCall;
    const Rect area = rect != nullptr ? *rect : Rect{0, 0, surface.Width(), surface.Height()};
    if (area.left < 0 || area.top < 0 || area.right > surface.Width() || area.bottom > surface.Height() ||
        area.left >= area.right || area.top >= area.bottom) {
        return kErrInvalidCall;
    }
    const auto width = static_cast<std::uint32_t>(area.right - area.left);
    const auto height = static_cast<std::uint32_t>(area.bottom - area.top);
    const bool withAlpha = surface.HasAlpha();
    const bool bmp = fileFormat == kImageFileBmp;
    // Bitmap rows are padded to whole 32-bit words and stored bottom-up; DDS rows are 4 bytes a pixel, top-down.
    const std::uint32_t bytesPerPixel = bmp && !withAlpha ? 3U : 4U;
    const std::uint32_t rowBytes = bmp ? (width * bytesPerPixel + 3U) & ~3U : width * 4U;
    const std::vector<std::uint8_t> header =
        bmp ? BmpHeader(width, height, withAlpha, rowBytes) : DdsHeader(width, height, withAlpha);

    PendingFile file(path);
    if (!file.IsOpen() || !file.Out().WriteAt(0, header.data(), header.size())) return kErrNotAvailable;
    std::vector<std::uint8_t> row;
    row.reserve(rowBytes);
    std::int64_t offset = static_cast<std::int64_t>(header.size());
    for (std::uint32_t i = 0; i < height; ++i) {
        const int y = bmp ? area.bottom - 1 - static_cast<int>(i) : area.top + static_cast<int>(i);
        row.clear();
        for (int x = area.left; x < area.right; ++x) PutPixel(row, surface.Pixel(x, y), bytesPerPixel == 4U);
        row.resize(rowBytes, 0);
        if (!file.Out().WriteAt(offset, row.data(), row.size())) return kErrNotAvailable;
        offset += static_cast<std::int64_t>(row.size());
    }
    return file.Commit() ? kOk : kErrNotAvailable;
}

}  // namespace plat::gfx
