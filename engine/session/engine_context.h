// The engine context: all state that the engine's objects share, put together from the parts each layer
// declares (core, render, input, sprites, map, audio, scenery, GUI). There is one per thread: every root
// object, service object and Bob created on a thread reads and writes the same context, so two root
// objects on one thread share it. It comes into being, all zero, false and empty, the first time a thread
// asks for it or for any of its parts, and lives until the thread ends.
#pragma once

#include "audio/audio_context.h"
#include "core/core_context.h"
#include "gui/gui_state.h"
#include "input/input_state.h"
#include "maps/map_state.h"
#include "render/render_context.h"
#include "scenery/scenery_state.h"
#include "sprites/sprite_store.h"

namespace pyl {

class EngineContext : public CoreContext,
                      public RenderContext,
                      public InputContext,
                      public SpriteContext,
                      public MapContext,
                      public AudioContext,
                      public SceneryContext,
                      public GuiContext {
public:
    // The calling thread's context.
    static EngineContext& Current();

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

private:
    // Lends the renderer the services of the layers above it.
    EngineContext();
};

}  // namespace pyl
