// Image files made in memory for the image-reading tests: Windows bitmaps and DDS images built byte by
// byte (so damaged variants are easy to make), PNG through libpng's writer (every colour type, depth and
// interlacing), JPEG through the platform's writer and re-coded losslessly into its other forms.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h uses size_t and FILE without declaring them: it comes after <cstddef> and <cstdio>.
#include <jpeglib.h>

#include "pylplatform/gfx/image_load.h"
#include "pylplatform/gfx/image_save.h"

namespace imagefix {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((value >> 8U) & 0xFFU));
}

inline void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFFU);
    Put16(out, value >> 16U);
}

inline void Set32(Bytes& out, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>((value >> (8U * i)) & 0xFFU);
}

// A Windows bitmap with a 40-byte header. `packedRows` are the file's rows in file order, each without its
// padding (added here). Masks, when given, follow the header (bit-field compression).
struct BmpSpec {
    int width = 0;
    int height = 0;  // negative: top-down
    int bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB entries
    std::vector<std::uint32_t> masks;    // 3 or 4 masks for bit fields
    std::vector<Bytes> packedRows;
};

inline Bytes MakeBmp(const BmpSpec& spec) {
    const std::size_t rowBytes = ((static_cast<std::size_t>(spec.width) * spec.bitCount + 31U) / 32U) * 4U;
    const std::size_t headerEnd = 14U + 40U + spec.masks.size() * 4U + spec.palette.size() * 4U;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(headerEnd + rowBytes * spec.packedRows.size()));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(headerEnd));
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(spec.width));
    Put32(out, static_cast<std::uint32_t>(spec.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(spec.bitCount));
    Put32(out, spec.compression);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(spec.palette.size()));
    Put32(out, 0);
    for (const std::uint32_t mask : spec.masks) Put32(out, mask);
    for (const std::uint32_t entry : spec.palette) Put32(out, entry);
    for (Bytes row : spec.packedRows) {
        row.resize(rowBytes, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A 24-bit bottom-up bitmap of ARGB pixels (alpha dropped), rows given top-down.
inline Bytes MakeBmp24(int width, int height, const std::vector<std::uint32_t>& argb) {
    BmpSpec spec{width, height, 24, 0, {}, {}, {}};
    for (int y = height - 1; y >= 0; --y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y * width + x)];
            row.push_back(static_cast<std::uint8_t>(p & 0xFFU));
            row.push_back(static_cast<std::uint8_t>((p >> 8U) & 0xFFU));
            row.push_back(static_cast<std::uint8_t>((p >> 16U) & 0xFFU));
        }
        spec.packedRows.push_back(row);
    }
    return MakeBmp(spec);
}

// An uncompressed DDS image of packed little-endian pixels, rows top-down.
inline Bytes MakeDds(int width, int height, int bitCount, std::uint32_t formatFlags, std::uint32_t r, std::uint32_t g,
                     std::uint32_t b, std::uint32_t a, const std::vector<std::uint32_t>& packed,
                     std::uint32_t fourCc = 0) {
    Bytes out = {'D', 'D', 'S', ' '};
    Put32(out, 124);
    Put32(out, 0x100F);  // caps, height, width, pitch, pixel format
    Put32(out, static_cast<std::uint32_t>(height));
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(width * bitCount / 8));
    Put32(out, 0);
    Put32(out, 0);
    for (int i = 0; i < 11; ++i) Put32(out, 0);
    Put32(out, 32);
    Put32(out, formatFlags);
    Put32(out, fourCc);
    Put32(out, static_cast<std::uint32_t>(bitCount));
    Put32(out, r);
    Put32(out, g);
    Put32(out, b);
    Put32(out, a);
    Put32(out, 0x1000);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    for (const std::uint32_t pixel : packed) {
        for (int i = 0; i < bitCount / 8; ++i) out.push_back(static_cast<std::uint8_t>((pixel >> (8 * i)) & 0xFFU));
    }
    return out;
}

constexpr std::uint32_t kDdpfAlphaPixels = 0x1;
constexpr std::uint32_t kDdpfFourCc = 0x4;
constexpr std::uint32_t kDdpfRgb = 0x40;

// ---- PNG through libpng ----------------------------------------------------------------------------------

struct PngSpec {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGBA;
    bool interlaced = false;
    std::vector<Bytes> rows;              // raw rows as libpng takes them (16-bit samples big-endian)
    std::vector<png_color> palette;       // colour type 3
    std::vector<std::uint8_t> trnsAlpha;  // alpha per palette entry
    double gamma = 0.0;                   // written as a gAMA chunk when not 0
};

inline void PngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline Bytes MakePng(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngAppend, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height), spec.bitDepth,
                 spec.colorType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.trnsAlpha.empty()) {
        png_set_tRNS(png, info, spec.trnsAlpha.data(), static_cast<int>(spec.trnsAlpha.size()), nullptr);
    }
    if (spec.gamma != 0.0) png_set_gAMA(png, info, spec.gamma);
    png_write_info(png, info);
    std::vector<png_bytep> rowPointers;
    std::vector<Bytes> rows = spec.rows;
    for (Bytes& row : rows) rowPointers.push_back(row.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG of ARGB pixels.
inline Bytes MakePngRgba(int width, int height, const std::vector<std::uint32_t>& argb) {
    PngSpec spec{width, height, 8, PNG_COLOR_TYPE_RGBA, false, {}, {}, {}};
    for (int y = 0; y < height; ++y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y * width + x)];
            for (const std::uint32_t shift : {16U, 8U, 0U, 24U}) row.push_back(static_cast<std::uint8_t>(p >> shift));
        }
        spec.rows.push_back(row);
    }
    return MakePng(spec);
}

// The CRC of a PNG chunk's type and data, for making damaged files that still pass the checksum.
inline std::uint32_t PngCrc(const std::uint8_t* data, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1U) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// Rewrites the IHDR width and height of a PNG made by MakePng and fixes the chunk's CRC.
inline void SetPngSize(Bytes& png, std::uint32_t width, std::uint32_t height) {
    const auto putBig = [&png](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(value >> (24U - 8U * i));
    };
    putBig(16, width);
    putBig(20, height);
    putBig(29, PngCrc(png.data() + 12, 17));
}

// ---- JPEG through the platform's writer -------------------------------------------------------------------

// A baseline JPEG of ARGB pixels at full quality, colour at full resolution.
inline Bytes MakeJpeg(int width, int height, const std::vector<std::uint32_t>& argb) {
    Bytes out;
    const plat::gfx::Image image{width, height, argb};
    if (plat::gfx::EncodeImage(image, plat::gfx::ImageFileType::kJpg, out, 100) != plat::gfx::kOk) out.clear();
    return out;
}

enum class JpegRecode { kProgressive, kGrey };

// A JPEG re-coded from its DCT coefficients, without decoding its pixels: as progressive scans, or as a
// one-component grey file keeping only the luminance (exact for a picture that is grey already).
inline Bytes RecodeJpeg(const Bytes& jpeg, JpegRecode how) {
    jpeg_decompress_struct source{};
    jpeg_error_mgr sourceErrors{};
    source.err = jpeg_std_error(&sourceErrors);
    jpeg_create_decompress(&source);
    jpeg_mem_src(&source, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&source, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&source);

    jpeg_compress_struct target{};
    jpeg_error_mgr targetErrors{};
    target.err = jpeg_std_error(&targetErrors);
    jpeg_create_compress(&target);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&target, &buffer, &size);
    jpeg_copy_critical_parameters(&source, &target);
    if (how == JpegRecode::kGrey) {
        const int table = target.comp_info[0].quant_tbl_no;
        jpeg_set_colorspace(&target, JCS_GRAYSCALE);  // the first component, luminance, stays
        target.comp_info[0].quant_tbl_no = table;
    } else {
        jpeg_simple_progression(&target);
    }
    jpeg_write_coefficients(&target, coefficients);
    jpeg_finish_compress(&target);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&target);
    std::free(buffer);
    jpeg_finish_decompress(&source);
    jpeg_destroy_decompress(&source);
    return out;
}

// The frame header of a JPEG: whether it is progressive and how many components it has (0, 0 when none).
struct JpegFrame {
    bool progressive = false;
    int components = 0;
};

inline JpegFrame ReadJpegFrame(const Bytes& jpeg) {
    for (std::size_t at = 2; at + 10 <= jpeg.size();) {
        if (jpeg[at] != 0xFF) break;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xC0 || marker == 0xC2) return {marker == 0xC2, jpeg[at + 9]};
        at += 2 + ((static_cast<std::size_t>(jpeg[at + 2]) << 8U) | jpeg[at + 3]);
    }
    return {};
}

}  // namespace imagefix
