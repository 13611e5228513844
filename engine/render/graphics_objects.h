// The platform graphics objects in the engine context: the graphics root, the device, its sprite batch,
// the surfaces kept across frames and the presentation parameters of the last device start-up. The
// device start-up fills them and ReleaseDirect3D drops them; every drawing class reaches the device here.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "pylplatform/gfx/device.h"
#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/sprite_batch.h"
#include "pylplatform/gfx/surface.h"

namespace pyl {

struct GraphicsObjects {
    std::shared_ptr<plat::gfx::Direct3D> Direct3D8;              // the graphics root: adapter, modes, device creation
    std::shared_ptr<plat::gfx::Device> Direct3DDevice8;          // the device
    std::shared_ptr<plat::gfx::SpriteBatch> SpriteBatch;         // the one batch of every 2D image draw
    std::shared_ptr<plat::gfx::Surface> SavedBackBuffer;         // the device's render target after start-up
    std::shared_ptr<plat::gfx::Surface> RenderToTextureSurface;  // level 0 of the texture drawn into
    std::shared_ptr<plat::gfx::Surface> SavedRenderTarget;       // render target when drawing into a texture began
    std::shared_ptr<plat::gfx::Surface> SavedDepthStencil;       // its depth-stencil surface (with a depth buffer)
    plat::gfx::PresentParameters PresentParams{};                // as asked by the last device start-up
};

// Error number of a member that needs an object (the device, the sprite batch) that does not exist.
inline constexpr std::int32_t kErrObjectNotSet = 91;

// Raises EngineError for a failed graphics call: source `operation`, the call's result as number and a
// description of it. Does nothing for a success.
void CheckGraphics(plat::gfx::Result result, std::string_view operation);

// The device among `graphics`; raises EngineError kErrObjectNotSet when there is none.
plat::gfx::Device& RequireDevice(const GraphicsObjects& graphics);
// The sprite batch likewise.
plat::gfx::SpriteBatch& RequireSpriteBatch(const GraphicsObjects& graphics);

// True for the results of a device that is lost (whether or not it can be reset yet).
bool IsDeviceLostResult(plat::gfx::Result result);

}  // namespace pyl
