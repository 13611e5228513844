// Opening and closing the engine's graphics device: the engine-wide procedures that the start-up, the
// shut-down and the device-loss recovery call, and the render-state reset of Scene::ResetRenderStates.
#pragma once

#include <cstdint>

#include "core/engine_settings.h"
#include "core/session_log.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"

namespace pyl {

// Makes the graphics root, the device and the sprite batch of `context` from its DeviceSettings and applies
// the default render states. Logs the mode and the vertex processing chosen. On any failure it writes the
// error block "Error: (init_Device)" and answers false, keeping what it had made.
bool InitDirect3DDevice(RenderContext& context, const EngineSettings& engine, const SessionLog& log);

// Unless the engine's BypassRenderStateReset is set: alpha blending on with source alpha and inverse source alpha,
// no culling, texture stage 0 modulating texture and diffuse colour with texture alpha, linear filters.
// Always resets the blend-state cache. A failing device call raises EngineError.
void ApplyDefaultRenderStates(RenderContext& context, const EngineSettings& engine);

// True when the device capabilities of the current adapter have any bit of `cap`. Needs the graphics
// root; a failing query raises EngineError.
bool HasDeviceCap(const RenderContext& context, std::uint32_t cap);

// Drops the render-to-texture surfaces, the sprite batch, the device and the graphics root, in that
// order. The textures and SavedBackBuffer are not touched.
void ReleaseDirect3D(GraphicsObjects& graphics);

}  // namespace pyl
