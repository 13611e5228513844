// Readers of the two compressed image files, through libpng's classic interface and libjpeg. Both libraries
// report damage by a long jump out of their code; every C++ object these readers own is created before the
// jump point, and the decoders work on caller-owned state only, so nothing is left half-destroyed.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h uses size_t and FILE without declaring them: it comes after <cstddef> and <cstdio>.
#include <jpeglib.h>

#include "image_decoders.h"

namespace plat::gfx::image {

static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as 0xAARRGGBB words");

namespace {

// ---- PNG --------------------------------------------------------------------------------------------------

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A deflate stream expands its input at most about 1032 times; a PNG whose rows cannot fit in that is damaged.
constexpr std::uint64_t kDeflateMaxRatio = 1032;

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24U) | (static_cast<std::uint32_t>(p[1]) << 16U) |
           (static_cast<std::uint32_t>(p[2]) << 8U) | p[3];
}

// The IHDR chunk: width, height, bit depth and colour type, always the first chunk.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
};

Result ParsePngHeader(Bytes data, PngHeader& header) {
    constexpr std::size_t kIhdrEnd = 8 + 8 + 13;
    if (data.size() < kIhdrEnd + 4) return kErrInvalidData;
    for (std::size_t i = 0; i < sizeof(kPngSignature); ++i) {
        if (data[i] != kPngSignature[i]) return kErrInvalidData;
    }
    const std::uint8_t* ihdr = data.data() + 8;
    if (BigEndian32(ihdr) != 13 || ihdr[4] != 'I' || ihdr[5] != 'H' || ihdr[6] != 'D' || ihdr[7] != 'R') {
        return kErrInvalidData;
    }
    header.width = BigEndian32(ihdr + 8);
    header.height = BigEndian32(ihdr + 12);
    const std::uint32_t bitDepth = ihdr[16];
    std::uint32_t channels = 0;
    switch (ihdr[17]) {
        case 0:  // grey
        case 3:  // palette
            channels = 1;
            break;
        case 4:  // grey and alpha
            channels = 2;
            break;
        case 2:  // RGB
            channels = 3;
            break;
        case 6:  // RGBA
            channels = 4;
            break;
        default:
            return kErrInvalidData;
    }
    if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16) return kErrInvalidData;
    header.bitsPerPixel = bitDepth * channels;
    if (!SizeAllowed(header.width, header.height)) return kErrInvalidData;
    // Each row is a filter byte and its packed pixels; the rows cannot hold more than the deflate data allows.
    const std::uint64_t rowBytes = 1U + (static_cast<std::uint64_t>(header.width) * header.bitsPerPixel + 7U) / 8U;
    if (rowBytes * header.height > kDeflateMaxRatio * data.size() + 1024U) return kErrInvalidData;
    return kOk;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void PngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Everything the decoder touches after its jump point lives here, owned by the caller.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Bytes data;
    std::size_t offset = 0;
    std::vector<png_bytep> rows;  // into the image's pixels, top-down
};

// Hands libpng the next bytes of the file; running past its end is damage.
void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (length > job->data.size() - job->offset) png_error(png, "unexpected end of file");
    std::memcpy(out, job->data.data() + job->offset, length);
    job->offset += length;
}

// libpng's classic reader in two steps, each with its own jump point: the chunks before the image data with
// the transforms, then the rows. Every colour type and depth is turned into 8-bit B, G, R, A bytes: palettes
// and transparency chunks expanded, 16-bit samples scaled with rounding, grey copied to all three colours,
// opaque alpha added where the file has none. No gamma or colour transform is asked for, so the samples come
// out as the file stores them. Both return kErrInvalidData when the library gave up.
Result StartPng(PngJob& job, const PngHeader& header) {
    png_structp png = job.png;
    png_infop info = job.info;
    if (setjmp(png_jmpbuf(png)) != 0) return kErrInvalidData;

    png_set_read_fn(png, &job, PngRead);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != header.width || png_get_image_height(png, info) != header.height) {
        return kErrInvalidData;
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);  // bytes B, G, R, A: one 0xAARRGGBB word a pixel
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
        png_get_rowbytes(png, info) != static_cast<std::size_t>(header.width) * 4U) {
        return kErrInvalidData;
    }
    return kOk;
}

Result FinishPng(PngJob& job) {
    png_structp png = job.png;
    if (setjmp(png_jmpbuf(png)) != 0) return kErrInvalidData;
    png_read_image(png, job.rows.data());
    png_read_end(png, nullptr);
    return kOk;
}

// Reads the file into `image` (sized here, after the header checks); the library's state is the caller's.
Result RunPng(PngJob& job, const PngHeader& header, Image& image) {
    if (const Result result = StartPng(job, header); Failed(result)) return result;
    AllocatePixels(image, static_cast<int>(header.width), static_cast<int>(header.height));
    job.rows.resize(header.height);
    for (std::size_t y = 0; y < job.rows.size(); ++y) {
        job.rows[y] = reinterpret_cast<png_bytep>(image.pixels.data() + y * header.width);
    }
    return FinishPng(job);
}

// ---- JPEG -------------------------------------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr manager;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Warnings (corrupt data, a stream that ends early and is padded by the library) count as damage.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) JpegFail(cinfo);
}

void JpegQuiet(j_common_ptr /*cinfo*/) {}

// Everything the decoder touches after its jump point lives here, owned by the caller.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    Bytes data;
    ImageInfo* info = nullptr;
    Image* image = nullptr;
    std::vector<std::uint8_t> row;
};

// Runs libjpeg on `job`; returns kErrInvalidData when the library gave up. Rows are appended one by one as
// they are decoded, so a stream that stops early never costs the memory of the size its header claims.
Result RunJpeg(JpegJob& job) {
    job.cinfo.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = JpegFail;
    job.errors.manager.emit_message = JpegMessage;
    job.errors.manager.output_message = JpegQuiet;
    if (setjmp(job.errors.jump) != 0) return kErrInvalidData;

    jpeg_create_decompress(&job.cinfo);
    jpeg_mem_src(&job.cinfo, job.data.data(), static_cast<unsigned long>(job.data.size()));
    if (jpeg_read_header(&job.cinfo, TRUE) != JPEG_HEADER_OK) return kErrInvalidData;
    if (!SizeAllowed(job.cinfo.image_width, job.cinfo.image_height)) return kErrInvalidData;
    *job.info = ImageInfo{static_cast<int>(job.cinfo.image_width), static_cast<int>(job.cinfo.image_height),
                          ImageFileType::kJpg};
    if (job.image == nullptr) return kOk;
    if (job.cinfo.jpeg_color_space != JCS_GRAYSCALE && job.cinfo.jpeg_color_space != JCS_YCbCr &&
        job.cinfo.jpeg_color_space != JCS_RGB) {
        return kErrInvalidData;  // CMYK and other colour spaces are not read
    }
    job.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&job.cinfo);
    if (job.cinfo.output_components != 3 || job.cinfo.output_width != job.cinfo.image_width ||
        job.cinfo.output_height != job.cinfo.image_height) {
        return kErrInvalidData;
    }
    const std::size_t width = job.cinfo.output_width;
    job.row.resize(width * 3U);
    Image& image = *job.image;
    image.width = job.info->width;
    image.height = job.info->height;
    image.pixels.clear();
    while (job.cinfo.output_scanline < job.cinfo.output_height) {
        JSAMPROW rowPointer = job.row.data();
        if (jpeg_read_scanlines(&job.cinfo, &rowPointer, 1) != 1) return kErrInvalidData;
        const std::size_t start = image.pixels.size();
        image.pixels.resize(start + width);
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* rgb = job.row.data() + x * 3U;
            image.pixels[start + x] = 0xFF000000U | (static_cast<std::uint32_t>(rgb[0]) << 16U) |
                                      (static_cast<std::uint32_t>(rgb[1]) << 8U) | rgb[2];
        }
    }
    jpeg_finish_decompress(&job.cinfo);
    return kOk;
}

}  // namespace

Result ReadPng(Bytes data, ImageInfo& info, Image* image) {
    PngHeader header;
    if (const Result result = ParsePngHeader(data, header); Failed(result)) return result;
    info = ImageInfo{static_cast<int>(header.width), static_cast<int>(header.height), ImageFileType::kPng};
    if (image == nullptr) return kOk;

    PngJob job;
    job.data = data;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
    if (job.png == nullptr) return kErrOutOfMemory;
    job.info = png_create_info_struct(job.png);
    Result result = kErrOutOfMemory;
    try {
        if (job.info != nullptr) result = RunPng(job, header, *image);
    } catch (...) {
        png_destroy_read_struct(&job.png, &job.info, nullptr);
        throw;
    }
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    return result;
}

Result ReadJpeg(Bytes data, ImageInfo& info, Image* image) {
    if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return kErrInvalidData;
    JpegJob job;
    job.data = data;
    job.info = &info;
    job.image = image;
    Result result = kErrInvalidData;
    try {
        result = RunJpeg(job);
    } catch (...) {
        jpeg_destroy_decompress(&job.cinfo);
        throw;
    }
    jpeg_destroy_decompress(&job.cinfo);
    return result;
}

}  // namespace plat::gfx::image
