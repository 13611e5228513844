// Writers of the two compressed image files, through libpng's classic interface and libjpeg. Both libraries
// report failure by a long jump out of their code; every C++ object these writers own is created before the
// jump point and the encoders work on caller-owned state only, so nothing is left half-destroyed.
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

// jpeglib.h uses size_t and FILE without declaring them: it comes after <cstddef> and <cstdio>.
#include <jpeglib.h>

#include "image_encoders.h"

namespace plat::gfx::image {

namespace {

// ---- PNG --------------------------------------------------------------------------------------------------

[[noreturn]] void PngFail(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void PngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const Image* image = nullptr;
    bool withAlpha = false;
    std::vector<png_byte> row;
    ByteVector* out = nullptr;
    bool outOfMemory = false;
};

void PngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    try {
        job->out->insert(job->out->end(), data, data + length);
        return;
    } catch (const std::bad_alloc&) {
        job->outOfMemory = true;
    }
    png_error(png, "out of memory");  // outside the handler: the jump leaves no exception object behind
}

void PngFlush(png_structp /*png*/) {}

// 8-bit RGB or RGBA rows, no interlacing and no ancillary chunks: the file holds the pixels and nothing that
// would make another reader change them.
Result RunPng(PngJob& job) {
    png_structp png = job.png;
    png_infop info = job.info;
    if (setjmp(png_jmpbuf(png)) != 0) return job.outOfMemory ? kErrOutOfMemory : kErrInvalidCall;

    const Image& image = *job.image;
    png_set_write_fn(png, &job, PngAppend, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 job.withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto width = static_cast<std::size_t>(image.width);
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* pixels = image.pixels.data() + static_cast<std::size_t>(y) * width;
        png_byte* p = job.row.data();
        for (std::size_t x = 0; x < width; ++x) {
            *p++ = static_cast<png_byte>(pixels[x] >> 16U);
            *p++ = static_cast<png_byte>(pixels[x] >> 8U);
            *p++ = static_cast<png_byte>(pixels[x]);
            if (job.withAlpha) *p++ = static_cast<png_byte>(pixels[x] >> 24U);
        }
        png_write_row(png, job.row.data());
    }
    png_write_end(png, nullptr);
    return kOk;
}

// ---- JPEG -------------------------------------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr manager;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

void JpegQuiet(j_common_ptr /*cinfo*/) {}

struct JpegJob {
    jpeg_compress_struct cinfo{};
    JpegErrors errors{};
    const Image* image = nullptr;
    int quality = 0;
    std::vector<JSAMPLE> row;
    unsigned char* buffer = nullptr;  // the library's output, freed by the caller
    unsigned long size = 0;
};

// Baseline JPEG with full-resolution colour (no chroma subsampling): thin lines and letter edges in textures
// keep their hue.
Result RunJpeg(JpegJob& job) {
    job.cinfo.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = JpegFail;
    job.errors.manager.output_message = JpegQuiet;
    if (setjmp(job.errors.jump) != 0) return kErrOutOfMemory;  // libjpeg's only failures here are allocations

    jpeg_create_compress(&job.cinfo);
    jpeg_mem_dest(&job.cinfo, &job.buffer, &job.size);
    const Image& image = *job.image;
    job.cinfo.image_width = static_cast<JDIMENSION>(image.width);
    job.cinfo.image_height = static_cast<JDIMENSION>(image.height);
    job.cinfo.input_components = 3;
    job.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job.cinfo);
    jpeg_set_quality(&job.cinfo, job.quality, TRUE);
    for (int i = 0; i < job.cinfo.num_components; ++i) {
        job.cinfo.comp_info[i].h_samp_factor = 1;
        job.cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&job.cinfo, TRUE);
    const auto width = static_cast<std::size_t>(image.width);
    while (job.cinfo.next_scanline < job.cinfo.image_height) {
        const std::uint32_t* pixels = image.pixels.data() + static_cast<std::size_t>(job.cinfo.next_scanline) * width;
        JSAMPLE* p = job.row.data();
        for (std::size_t x = 0; x < width; ++x) {
            *p++ = static_cast<JSAMPLE>(pixels[x] >> 16U);
            *p++ = static_cast<JSAMPLE>(pixels[x] >> 8U);
            *p++ = static_cast<JSAMPLE>(pixels[x]);
        }
        JSAMPROW rowPointer = job.row.data();
        jpeg_write_scanlines(&job.cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&job.cinfo);
    return kOk;
}

}  // namespace

Result WritePng(const Image& image, bool withAlpha, ByteVector& out) {
    PngJob job;
    job.image = &image;
    job.withAlpha = withAlpha;
    job.out = &out;
    job.row.resize(static_cast<std::size_t>(image.width) * (withAlpha ? 4U : 3U));
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
    if (job.png == nullptr) return kErrOutOfMemory;
    job.info = png_create_info_struct(job.png);
    const Result result = job.info == nullptr ? kErrOutOfMemory : RunPng(job);
    png_destroy_write_struct(&job.png, &job.info);
    return result;
}

Result WriteJpeg(const Image& image, int quality, ByteVector& out) {
    JpegJob job;
    job.image = &image;
    job.quality = quality;
    job.row.resize(static_cast<std::size_t>(image.width) * 3U);
    Result result = RunJpeg(job);
    jpeg_destroy_compress(&job.cinfo);
    try {
        if (Succeeded(result)) out.insert(out.end(), job.buffer, job.buffer + job.size);
    } catch (const std::bad_alloc&) {
        result = kErrOutOfMemory;
    }
    std::free(job.buffer);
    return result;
}

}  // namespace plat::gfx::image
