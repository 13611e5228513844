// Image files out: the calls of image_save.h, the checks they share, the file write through a pending file,
// and the writers of the two uncompressed kinds (Windows bitmaps and DDS images). PNG and JPEG are in
// image_write_png_jpeg.cpp.
#include "pylplatform/gfx/image_save.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "image_encoders.h"
#include "pylplatform/system/files.h"

namespace plat::gfx {

namespace image {

namespace {

// Appends integers to the caller's vector low byte first, whatever the host's byte order: U32
// splits into two U16 and each of those into two U8, so U32(40) goes out as 28 00 00 00 in hex. It
// holds only a reference, so the vector must outlive the writer.
class ByteWriter {
public:
    explicit ByteWriter(ByteVector& out) : out_(out) {}
    // The mask lets callers pass a shifted value whole; U16(0x1234) hands over 0x1234 and then
    // 0x12, and the bytes 34 12 come out.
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
    ByteVector& out_;
};

constexpr std::uint32_t kBmpFileHeaderBytes = 14;
constexpr std::uint32_t kBmpInfoHeaderBytes = 40;
constexpr std::uint32_t kDdsHeaderBytes = 124;
constexpr std::uint32_t kDdsPixelFormatBytes = 32;

// Both files are little-endian; a pixel goes out as blue, green, red (and alpha).
void PutPixel(ByteWriter& w, std::uint32_t argb, bool withAlpha) {
    // Without alpha the top byte is dropped: 0x80FF4020 goes out as 20 40 FF, and with alpha 80
    // follows.
    w.U8(argb);
    w.U8(argb >> 8U);
    w.U8(argb >> 16U);
    if (withAlpha) w.U8(argb >> 24U);
}

// Rows lie back to back, exactly width pixels apart, and y must be within 0 to height - 1. Both
// factors are widened first so the product is not formed in int.
const std::uint32_t* Row(const Image& image, int y) {
    return image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
}

}  // namespace

// Bottom-up rows padded to whole 32-bit words: 24-bit, or 32-bit with alpha in the fourth byte.
void WriteBmp(const Image& image, bool withAlpha, ByteVector& out) {
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    const std::uint32_t pixelRowBytes = width * (withAlpha ? 4U : 3U);
    // Rounds up to the next multiple of four: five 24-bit pixels take 15 bytes and become 16. With
    // alpha a row is already a multiple of four and stays as it is.
    const std::uint32_t rowBytes = (pixelRowBytes + 3U) & ~3U;
    const std::uint32_t pixelBytes = rowBytes * height;
    out.reserve(out.size() + kBmpFileHeaderBytes + kBmpInfoHeaderBytes + pixelBytes);
    ByteWriter w(out);
    w.U8('B');
    w.U8('M');
    // The size of the whole file: a 5 x 2 image at 24 bits has 2 rows of 16 bytes, so 14 + 40 + 32
    // = 86.
    w.U32(kBmpFileHeaderBytes + kBmpInfoHeaderBytes + pixelBytes);
    w.U32(0);  // reserved
    // Offset of the first pixel from the start of the file, 54, because no palette sits between
    // the headers and the pixels.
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
    // The last image row goes out first, to match the positive height in the header.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint32_t* pixels = Row(image, y);
        for (std::uint32_t x = 0; x < width; ++x) PutPixel(w, pixels[x], withAlpha);
        for (std::uint32_t pad = pixelRowBytes; pad < rowBytes; ++pad) w.U8(0);
    }
}

// One level of 32-bit pixels, top-down: A8R8G8B8, or X8R8G8B8 for opaque images.
void WriteDds(const Image& image, bool withAlpha, ByteVector& out) {
    constexpr std::uint32_t kCaps = 0x1;
    constexpr std::uint32_t kHeight = 0x2;
    constexpr std::uint32_t kWidth = 0x4;
    constexpr std::uint32_t kPitch = 0x8;
    constexpr std::uint32_t kPixelFormat = 0x1000;
    constexpr std::uint32_t kAlphaPixels = 0x1;
    constexpr std::uint32_t kRgb = 0x40;
    constexpr std::uint32_t kCapsTexture = 0x1000;

    const auto width = static_cast<std::uint32_t>(image.width);
    // Four signature bytes, the header, then four bytes per pixel, with no row padding.
    out.reserve(out.size() + 4U + kDdsHeaderBytes + image.pixels.size() * 4U);
    ByteWriter w(out);
    for (const char c : {'D', 'D', 'S', ' '}) w.U8(static_cast<std::uint8_t>(c));
    w.U32(kDdsHeaderBytes);
    // These flags tell a reader which header fields are filled in, so they must change together
    // with the fields written below.
    w.U32(kCaps | kHeight | kWidth | kPitch | kPixelFormat);
    w.U32(static_cast<std::uint32_t>(image.height));
    w.U32(width);
    w.U32(width * 4U);  // pitch
    w.U32(0);           // depth
    w.U32(0);           // mip levels: just the one
    for (int i = 0; i < 11; ++i) w.U32(0);
    w.U32(kDdsPixelFormatBytes);
    w.U32(withAlpha ? (kRgb | kAlphaPixels) : kRgb);
    w.U32(0);  // no four-character code
    w.U32(32);
    // The red, green and blue masks apply to a pixel read as a little-endian word, which turns
    // PutPixel's byte order back into the original ARGB value.
    w.U32(0x00FF0000U);
    w.U32(0x0000FF00U);
    w.U32(0x000000FFU);
    // A zero mask, with the alpha flag left out above, marks the fourth byte as unused.
    w.U32(withAlpha ? 0xFF000000U : 0U);
    w.U32(kCapsTexture);
    for (int i = 0; i < 4; ++i) w.U32(0);  // further caps, reserved
    // The fourth byte is written for opaque images too, since the header declares 32 bits per
    // pixel either way.
    for (const std::uint32_t pixel : image.pixels) PutPixel(w, pixel, true);
}

}  // namespace image

namespace {

// SaveSurfaceToFile casts a plain integer to the enumeration, so a value may match none of its
// names.
bool KnownFileType(ImageFileType fileType) {
    return fileType == ImageFileType::kBmp || fileType == ImageFileType::kJpg || fileType == ImageFileType::kPng ||
           fileType == ImageFileType::kDds;
}

// The pixel count must equal width times height exactly; the writers index rows by these sides
// without further checks.
bool ImageShapeValid(const Image& image) {
    return image.width >= 1 && image.height >= 1 && image.width <= kMaxImageSide && image.height <= kMaxImageSide &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

// The shared encoder: `withAlpha` chooses between each kind's layout with and without alpha.
Result Encode(const Image& image, ImageFileType fileType, bool withAlpha, int jpegQuality,
              std::vector<std::uint8_t>& bytes) {
    // Cleared before the checks, so a rejected call leaves no old bytes and the writers append to
    // an empty vector.
    bytes.clear();
    // The quality range is enforced for every kind, so quality 0 fails even for a PNG.
    if (!KnownFileType(fileType) || !ImageShapeValid(image) || jpegQuality < 1 || jpegQuality > 100) {
        return kErrInvalidCall;
    }
    try {
        switch (fileType) {
            case ImageFileType::kBmp:
                image::WriteBmp(image, withAlpha, bytes);
                return kOk;
            case ImageFileType::kDds:
                image::WriteDds(image, withAlpha, bytes);
                return kOk;
            case ImageFileType::kPng:
                return image::WritePng(image, withAlpha, bytes);
            case ImageFileType::kJpg:
                // JPEG carries no alpha, so withAlpha is not passed on and the colour channels are
                // stored as they are.
                return image::WriteJpeg(image, jpegQuality, bytes);
        }
    } catch (const std::bad_alloc&) {
        // The vector may already hold the beginning of a file when an allocation fails.
        bytes.clear();
        return kErrOutOfMemory;
    }
    return kErrInvalidCall;
}

// Opening, writing and committing all report the same error. Commit comes last, only after every
// byte has been written.
Result WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    PendingFile file(path);
    if (!file.IsOpen() || !file.Out().WriteAt(0, bytes.data(), bytes.size())) return kErrNotAvailable;
    return file.Commit() ? kOk : kErrNotAvailable;
}

// One pixel with alpha 254 is enough to choose the alpha layout; an empty image counts as opaque.
bool HasTranslucentPixel(const Image& image) {
    return std::any_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return (p >> 24U) != 0xFFU; });
}

}  // namespace

Result EncodeImage(const Image& image, ImageFileType fileType, std::vector<std::uint8_t>& bytes, int jpegQuality) {
    return Encode(image, fileType, HasTranslucentPixel(image), jpegQuality, bytes);
}

Result SaveImageToFile(const std::string& path, ImageFileType fileType, const Image& image, int jpegQuality) {
    std::vector<std::uint8_t> bytes;
    // Encoding finishes before the path is touched, so a bad image or quality never opens a file.
    if (const Result result = EncodeImage(image, fileType, bytes, jpegQuality); Failed(result)) return result;
    return WriteFile(path, bytes);
}

// Here the surface's format decides on alpha, not its pixels: a fully opaque picture in an alpha
// format still gets the alpha layout. A null rect means the whole surface.
Result SaveSurfaceToFile(const std::string& path, std::int32_t fileFormat, const Surface& surface, const Rect* rect) {
    const auto fileType = static_cast<ImageFileType>(fileFormat);
    if (!KnownFileType(fileType)) return kErrInvalidCall;
    if (!IsColorFormat(surface.GetFormat())) return kErrInvalidCall;
    const Rect area = rect != nullptr ? *rect : Rect{0, 0, surface.Width(), surface.Height()};
    // Right and bottom are exclusive: on a surface 100 wide, left 90 and right 100 give 10
    // columns. Empty or inverted rectangles are refused, not clipped.
    if (area.left < 0 || area.top < 0 || area.right > surface.Width() || area.bottom > surface.Height() ||
        area.left >= area.right || area.top >= area.bottom) {
        return kErrInvalidCall;
    }
    try {
        Image image;
        image.width = area.right - area.left;
        image.height = area.bottom - area.top;
        image.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        for (int y = area.top; y < area.bottom; ++y) {
            // Pushing row by row from the top gives the packed order that Row expects and the
            // exact count Encode checks.
            for (int x = area.left; x < area.right; ++x) image.pixels.push_back(surface.Pixel(x, y));
        }
        std::vector<std::uint8_t> bytes;
        if (const Result result = Encode(image, fileType, surface.HasAlpha(), kJpegQualityDefault, bytes);
            Failed(result)) {
            return result;
        }
        return WriteFile(path, bytes);
    } catch (const std::bad_alloc&) {
        // Encode handles its own allocation failures; this covers the pixel copy above.
        return kErrOutOfMemory;
    }
}

}  // namespace plat::gfx
