// Surfaces and textures of the software graphics device. A surface is a width x height block of 32-bit
// ARGB pixels (0xAARRGGBB in a uint32_t, rows packed with no padding) with a format tag; a texture owns one
// level-0 surface of exactly the requested size. Objects are shared: the device, the sprite batch and the
// caller may all hold the same surface, which lives as long as its last holder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pylplatform/export.h"
#include "pylplatform/gfx/gfx_types.h"

namespace plat::gfx {

struct PLAT_API SurfaceDesc {
    Format format = kFormatUnknown;
    std::uint32_t usage = 0;
    Pool pool = kPoolDefault;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class PLAT_API Surface {
public:
    // Use Device::CreateTexture (or the device's own surfaces); Create is for the device and for tests.
    [[nodiscard]] static std::shared_ptr<Surface> Create(int width, int height, Format format, std::uint32_t usage,
                                                         Pool pool);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Format GetFormat() const { return format_; }
    std::uint32_t Usage() const { return usage_; }
    Pool GetPool() const { return pool_; }
    SurfaceDesc Desc() const { return {format_, usage_, pool_, width_, height_}; }
    bool HasAlpha() const { return hasAlpha_; }
    bool IsRenderTarget() const { return (usage_ & kUsageRenderTarget) != 0; }

    // Pixels in rows of Pitch() values (depth-stencil surfaces keep none). For formats without alpha the stored alpha
    // byte is not meaningful: Pixel() and every draw read such pixels as opaque.
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }
    int Pitch() const { return width_; }
    std::uint32_t* Row(int y) {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    const std::uint32_t* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    // One pixel as drawing sees it (alpha forced to 255 without an alpha channel); 0 outside the surface.
    std::uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t argb);  // ignored outside the surface
    void Fill(std::uint32_t argb);

    Surface(int width, int height, Format format, std::uint32_t usage, Pool pool);

private:
    int width_;
    int height_;
    Format format_;
    std::uint32_t usage_;
    Pool pool_;
    bool hasAlpha_;
    std::vector<std::uint32_t> pixels_;
};

class PLAT_API Texture {
public:
    explicit Texture(std::shared_ptr<Surface> level0);

    int Width() const { return level0_->Width(); }
    int Height() const { return level0_->Height(); }
    Format GetFormat() const { return level0_->GetFormat(); }
    int LevelCount() const { return 1; }
    Result GetLevelDesc(int level, SurfaceDesc& desc) const;
    [[nodiscard]] Result GetSurfaceLevel(int level, std::shared_ptr<Surface>& surface) const;

    Surface& Level0() { return *level0_; }
    const Surface& Level0() const { return *level0_; }
    const std::shared_ptr<Surface>& Level0Shared() const { return level0_; }

private:
    std::shared_ptr<Surface> level0_;
};

}  // namespace plat::gfx
