// Surfaces, textures and the small helpers of the shared graphics vocabulary.
#include "pylplatform/gfx/surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace plat::gfx {

// The Surface constructor allocates pixels only for the formats accepted here, so a format added
// to this list also gains storage.
bool IsColorFormat(Format format) {
    switch (format) {
        case kFormatR8G8B8:
        case kFormatA8R8G8B8:
        case kFormatX8R8G8B8:
        case kFormatR5G6B5:
        case kFormatX1R5G5B5:
        case kFormatA1R5G5B5:
        case kFormatA4R4G4B4:
            return true;
        default:
            return false;
    }
}

bool IsDepthFormat(Format format) {
    switch (format) {
        case kFormatD16Lockable:
        case kFormatD32:
        case kFormatD15S1:
        case kFormatD24S8:
        case kFormatD24X8:
        case kFormatD16:
            return true;
        default:
            return false;
    }
}

// The X formats carry unused bits in place of alpha, so they count as opaque, and Surface::Pixel
// forces their alpha to 255.
bool FormatHasAlpha(Format format) {
    return format == kFormatA8R8G8B8 || format == kFormatA1R5G5B5 || format == kFormatA4R4G4B4;
}

// Unused bits count, so X1R5G5B5 gives 16. Depth formats fall to the default and give 0.
int FormatBitDepth(Format format) {
    switch (format) {
        case kFormatR5G6B5:
        case kFormatX1R5G5B5:
        case kFormatA1R5G5B5:
        case kFormatA4R4G4B4:
            return 16;
        case kFormatR8G8B8:
            return 24;
        case kFormatA8R8G8B8:
        case kFormatX8R8G8B8:
            return 32;
        default:
            return 0;
    }
}

Matrix4 Matrix4::Identity() {
    Matrix4 identity;
    // Only the diagonal is written; the other entries keep what Matrix4's default initialisation
    // gives them and must be zero there.
    for (int i = 0; i < 4; ++i) identity.m[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1.0F;
    return identity;
}

GammaRamp GammaRamp::Linear() {
    GammaRamp ramp;
    for (std::size_t i = 0; i < 256; ++i) {
        // Entry 128 becomes 32640 and the last one 255 * 255 = 65025, which still fits 16 bits.
        const auto entry = static_cast<std::uint16_t>(i * 255U);
        ramp.red[i] = entry;
        ramp.green[i] = entry;
        ramp.blue[i] = entry;
    }
    return ramp;
}

// Negative sizes become 0. The pixel count is computed from width_ and height_, so those members
// must stay declared before pixels_. Each pixel takes 32 bits whatever the format says.
Surface::Surface(int width, int height, Format format, std::uint32_t usage, Pool pool)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      usage_(usage),
      pool_(pool),
      hasAlpha_(FormatHasAlpha(format)),
      pixels_(IsColorFormat(format) ? static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) : 0U, 0U) {}

std::shared_ptr<Surface> Surface::Create(int width, int height, Format format, std::uint32_t usage, Pool pool) {
    return std::make_shared<Surface>(width, height, format, usage, pool);
}

// Outside the surface, or without pixel storage, the answer is 0, which differs from the opaque
// black of a format without alpha.
std::uint32_t Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    return Row(y)[x] | (hasAlpha_ ? 0U : 0xFF000000U);
}

// The value is stored unchanged, alpha included, even when the format has none; Pixel sets the
// alpha on reading.
void Surface::SetPixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    Row(y)[x] = argb;
}

void Surface::Fill(std::uint32_t argb) {
    // A frame's clear: one block filled pixel by pixel, then copied over the rest in blocks, which the
    // library's copy moves at full memory speed (a plain fill loop here stays one pixel a store).
    constexpr std::size_t kBlock = 1024;
    const std::size_t total = pixels_.size();
    std::uint32_t* const data = pixels_.data();
    const std::size_t first = std::min(total, kBlock);
    std::fill(data, data + first, argb);
    // With 2500 pixels, 1024 are filled, 1024 are copied to offset 1024 and the last 452 to offset
    // 2048. Source and destination never overlap, as memcpy requires, because done starts at a
    // full block whenever the loop runs.
    for (std::size_t done = first; done < total; done += kBlock) {
        std::memcpy(data + done, data, std::min(kBlock, total - done) * sizeof(std::uint32_t));
    }
}

// The surface must not be null: GetLevelDesc dereferences it without a test.
Texture::Texture(std::shared_ptr<Surface> level0) : level0_(std::move(level0)) {}

Result Texture::GetLevelDesc(int level, SurfaceDesc& desc) const {
    if (level != 0) return kErrInvalidCall;
    desc = level0_->Desc();
    return kOk;
}

// On success the caller shares ownership, so the surface can outlive the texture; on failure the
// output is left as it was.
Result Texture::GetSurfaceLevel(int level, std::shared_ptr<Surface>& surface) const {
    if (level != 0) return kErrInvalidCall;
    surface = level0_;
    return kOk;
}

}  // namespace plat::gfx
