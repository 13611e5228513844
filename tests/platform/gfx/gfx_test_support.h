// Helpers of the graphics device tests: a device on a headless presenter with a back buffer of a given
// size and format, textures filled from pixel lists, and an open sprite batch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/gfx/sprite_batch.h"

namespace gfxtest {

using namespace plat::gfx;

// Windowed parameters are not held to the adapter's mode list, so tests can use back buffers of a
// few pixels. A width and height of 0 take the client area instead.
inline PresentParameters WindowedParams(int width, int height, Format format) {
    PresentParameters params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.backBufferFormat = format;
    params.windowed = 1;
    params.swapEffect = kSwapEffectFlip;
    return params;
}

// The root is local and gone on return, so the device has to live without it. EXPECT is used
// because ASSERT would need a function returning void.
inline std::shared_ptr<Device> MakeDevice(int width, int height, Format format = kFormatA8R8G8B8) {
    const Direct3D root(AdapterProfile::Default());
    std::shared_ptr<Device> device;
    const Result result = root.CreateDevice(0, kDevTypeHal, 0, kCreateSoftwareVertexProcessing,
                                            WindowedParams(width, height, format), device);
    EXPECT_EQ(result, kOk);
    return device;
}

// Texels are stored row by row in the format's own layout. The list is fitted to width x height: a
// short one is padded with zeros, so an empty list gives an all-zero texture.
inline std::shared_ptr<Texture> MakeTexture(Device& device, int width, int height, std::vector<std::uint32_t> texels,
                                            Format format = kFormatA8R8G8B8) {
    std::shared_ptr<Texture> texture;
    EXPECT_EQ(device.CreateTexture(width, height, 1, 0, format, kPoolManaged, texture), kOk);
    texels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::copy(texels.begin(), texels.end(), texture->Level0().Data());
    return texture;
}

// The local pointer ends here, so the reference relies on the device keeping its surface. Fetch it
// again after a Reset.
inline Surface& BackBuffer(Device& device) {
    std::shared_ptr<Surface> back;
    EXPECT_EQ(device.GetBackBuffer(0, back), kOk);
    return *back;
}

// Alpha blending on with the given pair, filters as given.
inline void SetBlend(Device& device, bool enable, std::uint32_t src, std::uint32_t dest) {
    EXPECT_EQ(device.SetRenderState(kRsAlphaBlendEnable, enable ? 1U : 0U), kOk);
    EXPECT_EQ(device.SetRenderState(kRsSrcBlend, src), kOk);
    EXPECT_EQ(device.SetRenderState(kRsDestBlend, dest), kOk);
}

// Enlarged and reduced draws read separate filter states, so both are set.
inline void SetFilter(Device& device, std::uint32_t filter) {
    EXPECT_EQ(device.SetTextureStageState(0, kTssMagFilter, filter), kOk);
    EXPECT_EQ(device.SetTextureStageState(0, kTssMinFilter, filter), kOk);
}

// Rotation comes before center here but after it in SpriteBatch::Draw. The batch must already be
// begun.
inline Result DrawAt(SpriteBatch& batch, const Texture& texture, float x, float y, std::uint32_t color = 0xFFFFFFFFU,
                     Vec2 scaling = {1.0F, 1.0F}, float rotation = 0.0F, Vec2 center = {0.0F, 0.0F},
                     const Rect* source = nullptr) {
    return batch.Draw(&texture, source, scaling, center, rotation, Vec2{x, y}, color);
}

}  // namespace gfxtest
