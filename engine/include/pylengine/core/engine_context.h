// The engine context: all state that the engine's objects share. There is one per thread: every root
// object, service object and Bob created on a thread reads and writes the same context, so two root
// objects on one thread share it. It comes into being, all zero, false and empty, the first time a
// thread asks for it and lives until the thread ends.
// Each part is declared in the header of the subsystem that owns it.
#pragma once

#include <cstdint>

#include "pylengine/audio/music_state.h"
#include "pylengine/audio/sound_state.h"
#include "pylengine/core/device_settings.h"
#include "pylengine/core/draw_state.h"
#include "pylengine/core/engine_settings.h"
#include "pylengine/core/font_table.h"
#include "pylengine/core/frame_timing.h"
#include "pylengine/core/graphics_objects.h"
#include "pylengine/core/math_tables.h"
#include "pylengine/core/scene_state.h"
#include "pylengine/core/texture_table.h"
#include "pylengine/core/timer_table.h"
#include "pylengine/core/unpacked_file_list.h"
#include "pylengine/gui/gui_state.h"
#include "pylengine/input/input_state.h"
#include "pylengine/maps/map_state.h"
#include "pylengine/scenery/scenery_state.h"
#include "pylengine/sprites/sprite_store.h"
#include "pylplatform/system/random.h"

namespace pyl {

class EngineContext {
public:
    // The calling thread's context.
    static EngineContext& Current();

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    EngineSettings Settings;
    LogSettings Log;
    DeviceSettings Device;
    GraphicsObjects Graphics;
    SceneState Scene;
    FrameTiming Timing;
    BlendStateCache BlendCache;
    SpriteDrawArgs DrawArgs;
    SkewMatrix Skew;
    std::int32_t OpaqueWhite = 0;
    TextureTable Textures;
    FontTable Fonts;
    TimerTable Timers;
    MathTables Math;
    DirectionVector Direction;
    UnpackedFileList UnpackedFiles;
    InputState Input;
    SpriteStore Sprites;
    SoundState Sound;
    MusicState Music;
    MapState Map;
    SceneryState Scenery;
    GuiState Gui;
    // The engine's pseudo-random generator; fixed seed until Lib::RandomizeSeed is called.
    plat::Random Random{0};

private:
    EngineContext() = default;
};

}  // namespace pyl
