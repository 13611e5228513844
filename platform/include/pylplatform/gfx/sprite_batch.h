// The sprite batch: draws rectangles of textures onto the device's current render target, scaled, rotated
// and tinted. Every draw happens at once with the device's states current at that call (alpha blending on
// or off, source and destination blend, filters, viewport); Begin and End only open and close the batch
// and change no device state. Texels are multiplied by the draw colour (rgb and alpha) before blending.
#pragma once

#include <cstdint>
#include <memory>

#include "pylplatform/export.h"
#include "pylplatform/gfx/device.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/surface.h"

namespace plat::gfx {

class TurnCache;

class PLAT_API SpriteBatch {
public:
    explicit SpriteBatch(std::shared_ptr<Device> device);
    ~SpriteBatch();
    SpriteBatch(SpriteBatch&&) noexcept;
    SpriteBatch& operator=(SpriteBatch&&) noexcept;

    Result Begin();  // fails when already open
    Result End();    // fails when not open
    bool IsOpen() const { return open_; }

    // Maps a texel point p of `source` (measured from its top-left corner) to
    // translation + centre + Rot(rotation) * (scaling * p - centre). A positive rotation (radians) turns
    // the image counter-clockwise on the y-down screen. A null `source` draws the whole texture.
    Result Draw(const Texture* texture, const Rect* source, Vec2 scaling, Vec2 rotationCenter, float rotation,
                Vec2 translation, std::uint32_t color);
    // Maps p through the row-vector matrix: (x*m00 + y*m10 + m30, x*m01 + y*m11 + m31).
    Result DrawTransform(const Texture* texture, const Rect* source, const Matrix4& transform, std::uint32_t color);

    const std::shared_ptr<Device>& GetDevice() const { return device_; }

private:
    Result DrawAffine(const Texture* texture, const Rect* source, const double (&map)[6], std::uint32_t color);

    std::shared_ptr<Device> device_;
    std::unique_ptr<TurnCache> turns_;  // the cosine and sine of recent rotations
    bool open_ = false;
};

}  // namespace plat::gfx
