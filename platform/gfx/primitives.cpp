// Vertex primitives of the device: line lists and strips, triangle lists, strips and fans of
// pre-transformed vertices, shaded through texture stage 0 and blended like every other draw.
// Triangles follow the top-left fill rule on pixel centres, with vertices snapped to 1/256 pixel, and are
// drawn by raster_triangle.cpp;
// lines light one pixel per step along their major axis, the last pixel of each line left out.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pylplatform/gfx/device.h"
#include "raster.h"

namespace plat::gfx {

// Stage 0 and the output merger, as they stand for one primitive call.
struct PrimitiveShading {
    bool hasTexture = false;
    pixel::TexelSource tex;
    StageOps stage;
    std::uint32_t magFilter = kFilterPoint;
    std::uint32_t minFilter = kFilterPoint;
    pixel::PixelPipe pipe;
    Surface* target = nullptr;
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;
};

namespace {

constexpr double kCoordinateLimit = 65536.0;  // vertices are clamped to this many pixels either way
constexpr int kSubpixels = 256;

std::int64_t ToFixed16(double value) {
    return std::llround(std::clamp(value, -1099511627776.0, 1099511627776.0) * 65536.0);
}

void ShadePixel(const PrimitiveShading& s, int x, int y, std::uint32_t diffuse, double u, double v, bool linear) {
    std::uint32_t texel = 0xFFFFFFFFU;
    if (s.hasTexture) {
        const std::int64_t sx = ToFixed16(u * s.tex.width - 0.5);
        const std::int64_t sy = ToFixed16(v * s.tex.height - 0.5);
        texel = linear ? pixel::SampleBilinear(s.tex, sx, sy) : pixel::SamplePoint(s.tex, sx, sy);
    }
    std::uint32_t& dst = s.target->Row(y)[x];
    dst = pixel::Combine(StageColor(s.stage, diffuse, texel), dst, s.pipe);
}

std::uint32_t InterpolateColor(const std::uint32_t (&colors)[3], const double (&weights)[3]) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double value = 0.0;
        for (int i = 0; i < 3; ++i) value += weights[i] * pixel::Channel(colors[i], shift);
        out |= static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
    }
    return out;
}

bool IsFinite(const TlVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

// Texels covered per pixel, by area: at most 1 magnifies.
bool UsesLinear(const PrimitiveShading& s, double texelArea, double pixelArea) {
    const bool magnifying = texelArea <= pixelArea;
    return (magnifying ? s.magFilter : s.minFilter) >= kFilterLinear;
}

PrimitiveShading MakeShading(Surface& target, const Viewport& viewport, const std::shared_ptr<Texture>& texture,
                             const std::array<std::uint32_t, kStageStateCount>& stage,
                             const std::array<std::uint32_t, kRenderStateCount>& states) {
    PrimitiveShading s;
    s.hasTexture = texture != nullptr;
    if (texture) {
        const Surface& level = texture->Level0();
        s.tex = pixel::TexelSource{level.Data(), level.Pitch(), level.Width(), level.Height(),
                                   level.HasAlpha() ? 0U : 0xFF000000U};
    }
    s.stage = StageOps{stage[kTssColorOp], stage[kTssColorArg1], stage[kTssColorArg2],
                       stage[kTssAlphaOp], stage[kTssAlphaArg1], stage[kTssAlphaArg2]};
    s.magFilter = stage[kTssMagFilter];
    s.minFilter = stage[kTssMinFilter];
    s.pipe.blend = states[kRsAlphaBlendEnable] != 0;
    s.pipe.srcBlend = states[kRsSrcBlend];
    s.pipe.destBlend = states[kRsDestBlend];
    s.pipe.dstAlphaOr = target.HasAlpha() ? 0U : 0xFF000000U;
    s.target = &target;
    s.clipLeft = viewport.x;
    s.clipTop = viewport.y;
    s.clipRight = std::min(viewport.x + viewport.width, target.Width());
    s.clipBottom = std::min(viewport.y + viewport.height, target.Height());
    return s;
}

// Snaps, winds and culls triangle n of a list, strip or fan and sets up its draw; false when it covers
// no pixel.
bool MakeTriangle(const PrimitiveShading& s, std::uint32_t cull, PrimitiveType type, std::size_t n,
                  std::span<const TlVertex> vertices, TriangleDraw& draw) {
    std::size_t corners[3] = {0, n + 1, n + 2};  // a fan
    if (type == kPrimTriangleList) {
        corners[0] = 3 * n;
        corners[1] = 3 * n + 1;
        corners[2] = 3 * n + 2;
    } else if (type == kPrimTriangleStrip) {  // every second triangle is turned round to keep the strip's winding
        corners[0] = n % 2 == 0 ? n : n + 1;
        corners[1] = n % 2 == 0 ? n + 1 : n;
    }
    const TlVertex& a = vertices[corners[0]];
    const TlVertex& b = vertices[corners[1]];
    const TlVertex& c = vertices[corners[2]];
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c)) return false;
    const TlVertex* v[3] = {&a, &b, &c};
    std::int64_t px[3];
    std::int64_t py[3];
    for (int i = 0; i < 3; ++i) {
        px[i] =
            RoundNearest(std::clamp(static_cast<double>(v[i]->x), -kCoordinateLimit, kCoordinateLimit) * kSubpixels);
        py[i] =
            RoundNearest(std::clamp(static_cast<double>(v[i]->y), -kCoordinateLimit, kCoordinateLimit) * kSubpixels);
    }
    std::int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    if (area == 0) return false;
    if ((cull == kCullClockwise && area > 0) || (cull == kCullCounterClockwise && area < 0)) return false;
    if (area < 0) {  // make the winding clockwise on screen so inside means every edge function >= 0
        std::swap(v[1], v[2]);
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
        area = -area;
    }

    draw = TriangleDraw{};
    draw.left = static_cast<int>(std::max<std::int64_t>(s.clipLeft, *std::min_element(px, px + 3) / kSubpixels - 1));
    draw.right = static_cast<int>(std::min<std::int64_t>(s.clipRight, *std::max_element(px, px + 3) / kSubpixels + 2));
    draw.top = static_cast<int>(std::max<std::int64_t>(s.clipTop, *std::min_element(py, py + 3) / kSubpixels - 1));
    draw.bottom =
        static_cast<int>(std::min<std::int64_t>(s.clipBottom, *std::max_element(py, py + 3) / kSubpixels + 2));
    if (draw.left >= draw.right || draw.top >= draw.bottom) return false;
    draw.target = s.target->Data();
    draw.targetPitch = s.target->Pitch();

    // A pixel centre exactly on an edge belongs to the triangle only for top edges (flat, interior below)
    // and left edges (going up).
    for (int i = 0; i < 3; ++i) {
        const int from = (i + 1) % 3;
        const int to = (i + 2) % 3;
        draw.px[i] = px[i];
        draw.py[i] = py[i];
        draw.edgeDx[i] = px[to] - px[from];
        draw.edgeDy[i] = py[to] - py[from];
        const bool topLeft = draw.edgeDy[i] < 0 || (draw.edgeDy[i] == 0 && draw.edgeDx[i] > 0);
        draw.bias[i] = topLeft ? 0 : -1;
    }

    // An attribute with value a_i at vertex i is sum(a_i * e_i) / area, e_i the edge function weighing
    // vertex i; as a plane over pixel coordinates it is taken from vertex 0.
    const double invArea = 1.0 / static_cast<double>(area);
    const double x0 = static_cast<double>(px[0]) / kSubpixels;
    const double y0 = static_cast<double>(py[0]) / kSubpixels;
    const auto plane = [&](const double(&a)[3], double(&out)[3]) {
        double perX = 0.0;
        double perY = 0.0;
        for (int i = 0; i < 3; ++i) {
            perX -= a[i] * static_cast<double>(draw.edgeDy[i]) * kSubpixels * invArea;
            perY += a[i] * static_cast<double>(draw.edgeDx[i]) * kSubpixels * invArea;
        }
        out[0] = a[0] - perX * x0 - perY * y0;
        out[1] = perX;
        out[2] = perY;
    };
    draw.flat = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    draw.flatColor = v[0]->color;
    for (int c = 0; c < 4 && !draw.flat; ++c) {  // a flat triangle's colour needs no planes
        const double channel[3] = {static_cast<double>(pixel::Channel(v[0]->color, 8 * c)),
                                   static_cast<double>(pixel::Channel(v[1]->color, 8 * c)),
                                   static_cast<double>(pixel::Channel(v[2]->color, 8 * c))};
        plane(channel, draw.colorPlane[c]);
    }
    draw.hasTexture = s.hasTexture;
    if (s.hasTexture) {
        draw.texture = s.tex;
        const double w = s.tex.width;
        const double h = s.tex.height;
        const double us[3] = {v[0]->u * w - 0.5, v[1]->u * w - 0.5, v[2]->u * w - 0.5};
        const double vs[3] = {v[0]->v * h - 0.5, v[1]->v * h - 0.5, v[2]->v * h - 0.5};
        plane(us, draw.texelPlane[0]);
        plane(vs, draw.texelPlane[1]);
        const double du1 = (v[1]->u - v[0]->u) * w;
        const double dv1 = (v[1]->v - v[0]->v) * h;
        const double du2 = (v[2]->u - v[0]->u) * w;
        const double dv2 = (v[2]->v - v[0]->v) * h;
        draw.linear =
            UsesLinear(s, std::abs(du1 * dv2 - du2 * dv1), static_cast<double>(area) / (kSubpixels * kSubpixels));
    }
    draw.stage = s.stage;
    draw.pipe = s.pipe;
    return true;
}

}  // namespace

Result Device::DrawPrimitiveUp(PrimitiveType type, int primitiveCount, std::span<const TlVertex> vertices) {
    if (vertexFormat_ != kFvfTlVertex || primitiveCount < 0) return kErrInvalidCall;
    std::size_t needed = 0;
    const auto count = static_cast<std::size_t>(primitiveCount);
    switch (type) {
        case kPrimLineList:
            needed = count * 2;
            break;
        case kPrimLineStrip:
            needed = count + 1;
            break;
        case kPrimTriangleList:
            needed = count * 3;
            break;
        case kPrimTriangleStrip:
        case kPrimTriangleFan:
            needed = count + 2;
            break;
        default:
            return kErrInvalidCall;
    }
    if (primitiveCount == 0) return kOk;
    if (vertices.size() < needed) return kErrInvalidCall;
    const PrimitiveShading s = MakeShading(*renderTarget_, viewport_, textures_[0], stageStates_[0], renderStates_);
    if (type == kPrimLineList || type == kPrimLineStrip) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t first = type == kPrimLineList ? 2 * i : i;
            DrawLine(s, vertices[first], vertices[first + 1]);
        }
        return kOk;
    }
    DrawTriangles(s, type, count, vertices);
    return kOk;
}

void Device::DrawTriangles(const PrimitiveShading& s, PrimitiveType type, std::size_t count,
                           std::span<const TlVertex> vertices) {
    const std::uint32_t cull = renderStates_[kRsCullMode];
    if (rasterPath_ == RasterPath::kReference) {
        TriangleDraw draw;
        for (std::size_t i = 0; i < count; ++i) {
            if (MakeTriangle(s, cull, type, i, vertices, draw)) DrawTriangleReference(draw);
        }
        return;
    }
    // Each triangle is held until the next one is known: two in a row that split an upright rectangle (a
    // quad, a glyph) are drawn as that rectangle, the rest one by one in their order.
    const RowKernels& kernels = KernelsFor(rasterPath_);
    TriangleDraw held;
    TriangleDraw next;
    bool holding = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!MakeTriangle(s, cull, type, i, vertices, next)) continue;
        if (holding && DrawRectangleFast(held, next, kernels, scratch_)) {
            holding = false;
            continue;
        }
        if (holding) DrawTriangleFast(held, kernels, scratch_);
        std::swap(held, next);
        holding = true;
    }
    if (holding) DrawTriangleFast(held, kernels, scratch_);
}

void Device::DrawLine(const PrimitiveShading& s, const TlVertex& a, const TlVertex& b) {
    if (!IsFinite(a) || !IsFinite(b)) return;
    const double x0 = std::clamp(static_cast<double>(a.x), -kCoordinateLimit, kCoordinateLimit);
    const double y0 = std::clamp(static_cast<double>(a.y), -kCoordinateLimit, kCoordinateLimit);
    const double x1 = std::clamp(static_cast<double>(b.x), -kCoordinateLimit, kCoordinateLimit);
    const double y1 = std::clamp(static_cast<double>(b.y), -kCoordinateLimit, kCoordinateLimit);
    const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const double start = xMajor ? x0 : y0;
    const double end = xMajor ? x1 : y1;
    const auto first = static_cast<std::int64_t>(std::floor(start));
    const auto last = static_cast<std::int64_t>(std::floor(end));  // not drawn
    if (first == last) return;
    const std::int64_t step = last > first ? 1 : -1;

    const double length = std::hypot(x1 - x0, y1 - y0);
    const double texelLength = s.hasTexture ? std::hypot((b.u - a.u) * s.tex.width, (b.v - a.v) * s.tex.height) : 0.0;
    const bool linear = UsesLinear(s, texelLength, length);
    const std::uint32_t colors[3] = {a.color, b.color, 0};

    // Only the steps whose major coordinate falls inside the clip rectangle can light a pixel.
    const std::int64_t clipLo = xMajor ? s.clipLeft : s.clipTop;
    const std::int64_t clipHi = xMajor ? s.clipRight : s.clipBottom;
    std::int64_t kFirst = 0;
    std::int64_t kLast = (last - first) * step;  // exclusive
    if (step > 0) {
        kFirst = std::max(kFirst, clipLo - first);
        kLast = std::min(kLast, clipHi - first);
    } else {
        kFirst = std::max(kFirst, first - (clipHi - 1));
        kLast = std::min(kLast, first - clipLo + 1);
    }
    for (std::int64_t k = kFirst; k < kLast; ++k) {
        const std::int64_t major = first + k * step;
        const double t = std::clamp((static_cast<double>(major) + 0.5 - start) / (end - start), 0.0, 1.0);
        const double minorValue = xMajor ? y0 + t * (y1 - y0) : x0 + t * (x1 - x0);
        const auto minor = static_cast<std::int64_t>(std::floor(minorValue));
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        if (x < s.clipLeft || x >= s.clipRight || y < s.clipTop || y >= s.clipBottom) continue;
        const double w[3] = {1.0 - t, t, 0.0};
        ShadePixel(s, static_cast<int>(x), static_cast<int>(y), InterpolateColor(colors, w), a.u + t * (b.u - a.u),
                   a.v + t * (b.v - a.v), linear);
    }
}

}  // namespace plat::gfx
