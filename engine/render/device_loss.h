// The device-loss recovery behind Scene::Lost and Scene::DeviceLost: the work files that carry the
// textures across a restore, and the restore itself.
#pragma once

#include <cstdint>
#include <string>

#include "core/engine_settings.h"
#include "core/session_log.h"
#include "render/render_context.h"
#include "render/texture_table.h"

namespace pyl {

// The work file of slot `index`: the engine's path, "pylrestore", the slot number and ".dds". It exists
// only between the backup and the reload of one restore; a slot whose reload failed keeps its file.
std::string TextureWorkFilePath(const EngineSettings& engine, std::int32_t index);

// Saves level 0 of every loaded slot (render targets included) to its work file. False when a save failed;
// the others are saved all the same.
bool BackupTexturesToDisk(const TextureTable& textures, const EngineSettings& engine, const SessionLog& log);

// Rebuilds every loaded slot of the context's table on its device: render targets as empty render targets of their size
// (with their picture when a work file was saved), the others from their work files, taken as they are (no colour key).
// Each work file used is deleted. The first failure logs "Error: (init_texturesbackup)" and answers false; the slots
// after it stay without texture and keep their files.
bool RestoreTexturesFromDisk(RenderContext& context, const EngineSettings& engine, const SessionLog& log);

// Logs "Device lost. Attempting full restore.", drops the fonts' copy surfaces, backs up and releases the
// textures, closes input and graphics, opens graphics and input again with the current settings and
// reloads the textures; "Device restored ok." or the block "Error: (private_init_restore)" and false.
bool RestoreLostDevice(RenderContext& context, const EngineSettings& engine, const SessionLog& log);

}  // namespace pyl
