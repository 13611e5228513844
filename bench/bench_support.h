// Pieces the benchmark programs share: the software device set up for 2D drawing as the engine sets it
// up (pre-transformed vertices, no culling, modulated alpha, source-alpha blending, bilinear sampling),
// and the step of one bunny of the bunnymark workload.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "pylplatform/gfx/device.h"
#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/system/random.h"

namespace bench {

// A windowed software device of `width` x `height` in `format`; ends the program with a message naming
// `program` when it cannot be made.
inline std::shared_ptr<plat::gfx::Device> MakeDrawingDevice(const char* program, int width, int height,
                                                            plat::gfx::Format format) {
    namespace gfx = plat::gfx;
    const gfx::Direct3D root;
    gfx::PresentParameters params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.backBufferFormat = format;
    params.windowed = 1;
    std::shared_ptr<gfx::Device> device;
    if (gfx::Failed(root.CreateDevice(0, gfx::kDevTypeHal, 0, gfx::kCreateSoftwareVertexProcessing, params, device))) {
        std::fprintf(stderr, "%s: the software device could not be created\n", program);
        std::exit(1);
    }
    device->SetVertexShader(gfx::kFvfTlVertex);
    device->SetRenderState(gfx::kRsCullMode, gfx::kCullNone);
    device->SetTextureStageState(0, gfx::kTssAlphaOp, gfx::kTopModulate);
    device->SetTextureStageState(0, gfx::kTssAlphaArg2, gfx::kTaDiffuse);
    device->SetRenderState(gfx::kRsAlphaBlendEnable, 1);
    device->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
    device->SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha);
    device->SetTextureStageState(0, gfx::kTssMagFilter, gfx::kFilterLinear);
    device->SetTextureStageState(0, gfx::kTssMinFilter, gfx::kFilterLinear);
    return device;
}

struct Bunny {
    float x;
    float y;
    float vx;
    float vy;
};

// One frame of a bunny: falls, bounces off the floor (sometimes with a random kick) and the side walls.
inline void StepBunny(Bunny& b, float maxX, float maxY, plat::Random& random) {
    b.x += b.vx;
    b.y += b.vy;
    b.vy += 0.75F;
    if (b.x > maxX || b.x < 0.0F) {
        b.vx = -b.vx;
        b.x = std::clamp(b.x, 0.0F, maxX);
    }
    if (b.y > maxY) {
        b.vy *= -0.85F;
        b.y = maxY;
        if (random.Range(0, 1) == 0) b.vy -= random.UnitFloat() * 6.0F;
    } else if (b.y < 0.0F) {
        b.vy = 0.0F;
        b.y = 0.0F;
    }
}

}  // namespace bench
