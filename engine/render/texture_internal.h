// Texture loading shared by the texture members and the device-loss recovery.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pylplatform/gfx/image_load.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"

namespace pyl {

// Loads an image file into `slot` as a managed texture of the device among `graphics`, keyed with `colorKey` (0: none),
// at the file's size or scaled to `size` square when that is not 0, and fills the slot's fields. Raises EngineError and
// leaves the slot untouched on failure.
void LoadSlotFromFile(const GraphicsObjects& graphics, TextureSlot& slot, const std::string& path,
                      std::int32_t colorKey, std::int32_t size);

// Raises EngineError for a failed texture-from-file call, with a description of the image failures.
void CheckImageResult(plat::gfx::Result result);

// Runs `draw` with a scratch render target holding `dest`'s picture as the target of the context's device (the batch
// open, the blend cache reset), then copies the result back into `dest` and restores the previous target, depth buffer
// and viewport. With `setSceneViewport` the scene's viewport record is set to the whole texture.
void DrawIntoTexture(RenderContext& context, plat::gfx::Texture& dest, bool setSceneViewport,
                     const std::function<void()>& draw);

}  // namespace pyl
