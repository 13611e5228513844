// The engine context: all state that the engine's objects share, put together from the parts each layer
// declares (core, render, input, sprites, map, audio, scenery, GUI), and the scope that makes one current.
// Every root object, service object and Bob created on a thread reads and writes the current context, so
// two root objects on one thread share it. The current context is the one the innermost ContextScope of the
// thread installed; without a scope it is the thread's own, which comes into being, all zero, false and
// empty, the first time the thread asks for it or for any of its parts, and lives until the thread ends.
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
    // The calling thread's current context: the one its innermost ContextScope installed, else its own.
    static EngineContext& Current();

    // A context all zero, false and empty, that lends the renderer the services of the layers above it.
    EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;
};

// Makes a context that the caller owns the calling thread's current one for the scope's life, and puts the
// one current before it back at the end. Scopes nest; each must end on the thread that began it, innermost
// first, and the context must outlive the scope and every engine object used within it.
class ContextScope {
public:
    explicit ContextScope(EngineContext& context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    EngineContext* previous_;
};

}  // namespace pyl
