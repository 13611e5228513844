// The sprite batch: turns a draw's scaling, rotation centre, rotation and translation (or a caller's matrix)
// into an affine map from texels to the screen, and hands the inverse to the device's rasterizer.
#include "pylplatform/gfx/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "raster.h"
#include "turn_cache.h"

namespace plat::gfx {

namespace {

constexpr double kMaxInverse = 1048576.0;  // shrinking a texel below 1/2^20 pixel draws nothing

}  // namespace

SpriteBatch::SpriteBatch(std::shared_ptr<Device> device)
    : device_(std::move(device)), turns_(std::make_unique<TurnCache>()) {}

SpriteBatch::~SpriteBatch() = default;
SpriteBatch::SpriteBatch(SpriteBatch&&) noexcept = default;
SpriteBatch& SpriteBatch::operator=(SpriteBatch&&) noexcept = default;

Result SpriteBatch::Begin() {
    if (open_ || !device_) return kErrInvalidCall;
    open_ = true;
    return kOk;
}

Result SpriteBatch::End() {
    if (!open_) return kErrInvalidCall;
    open_ = false;
    return kOk;
}

Result SpriteBatch::Draw(const Texture* texture, const Rect* source, Vec2 scaling, Vec2 rotationCenter, float rotation,
                         Vec2 translation, std::uint32_t color) {
    double cosine = 1.0;
    double sine = 0.0;
    if (rotation != 0.0F) turns_->CosSin(rotation, cosine, sine);
    const double sx = scaling.x;
    const double sy = scaling.y;
    const double cx = rotationCenter.x;
    const double cy = rotationCenter.y;
    // Screen = T + C + R * (S p - C), with R turning counter-clockwise on the y-down screen.
    const double map[6] = {cosine * sx, sine * sy,   translation.x + cx - cosine * cx - sine * cy,
                           -sine * sx,  cosine * sy, translation.y + cy + sine * cx - cosine * cy};
    return DrawAffine(texture, source, map, color);
}

Result SpriteBatch::DrawTransform(const Texture* texture, const Rect* source, const Matrix4& transform,
                                  std::uint32_t color) {
    const auto& m = transform.m;
    const double map[6] = {m[0][0], m[1][0], m[3][0], m[0][1], m[1][1], m[3][1]};
    return DrawAffine(texture, source, map, color);
}

// `map` takes a source-relative texel point (x, y) to (map[0]x + map[1]y + map[2], map[3]x + map[4]y + map[5]).
Result SpriteBatch::DrawAffine(const Texture* texture, const Rect* source, const double (&map)[6],
                               std::uint32_t color) {
    if (!open_ || texture == nullptr) return kErrInvalidCall;
    const Surface& level = texture->Level0();
    if (level.Width() < 1 || level.Height() < 1) return kOk;
    const Rect rect = source != nullptr ? *source : Rect{0, 0, level.Width(), level.Height()};
    const std::int64_t width = static_cast<std::int64_t>(rect.right) - rect.left;
    const std::int64_t height = static_cast<std::int64_t>(rect.bottom) - rect.top;
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return kOk;  // nothing to draw
    if (!std::all_of(std::begin(map), std::end(map), [](double v) { return std::isfinite(v); })) return kOk;

    const double det = map[0] * map[4] - map[1] * map[3];
    if (!(std::abs(det) > 1e-12)) return kOk;
    const double invDet = 1.0 / det;
    AffineDraw draw;
    SetInverse(draw, map, invDet);
    for (const int i : {0, 1, 3, 4}) {
        if (!(std::abs(draw.inv[i]) <= kMaxInverse)) return kOk;
    }

    device_->PrepareAffine(draw, std::abs(det));
    if (!SetAffineBounds(draw, map, static_cast<double>(width), static_cast<double>(height))) return kOk;

    draw.texture = pixel::TexelSource{level.Data(), level.Pitch(), level.Width(), level.Height(),
                                      level.HasAlpha() ? 0U : 0xFF000000U};
    draw.srcLeft = rect.left;
    draw.srcTop = rect.top;
    draw.srcWidth = static_cast<int>(width);
    draw.srcHeight = static_cast<int>(height);
    draw.color = color;
    device_->RunAffine(draw);
    return kOk;
}

}  // namespace plat::gfx
