// Texture loading shared by the texture members and the device-loss recovery.
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/core/draw_state.h"
#include "pylengine/core/texture_table.h"
#include "pylplatform/gfx/image_load.h"

namespace pyl {

// Loads an image file into `slot` as a managed texture keyed with `colorKey` (0: none), at the file's size
// or scaled to `size` square when that is not 0, and fills the slot's fields. Raises EngineError and leaves
// the slot untouched on failure.
void LoadSlotFromFile(TextureSlot& slot, const std::string& path, std::int32_t colorKey, std::int32_t size);

// Raises EngineError for a failed texture-from-file call, with a description of the image failures.
void CheckImageResult(plat::gfx::Result result);

}  // namespace pyl
