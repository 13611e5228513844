// The rendering part of the engine context: display settings, the platform graphics objects, the scene
// and frame timing, the drawing state, the texture and font tables, and the frame services that the
// layers above the renderer lend to the frame cycle.
#pragma once

#include <cstdint>
#include <string>

#include "render/device_settings.h"
#include "render/draw_state.h"
#include "render/font_table.h"
#include "render/frame_timing.h"
#include "render/graphics_objects.h"
#include "render/scene_state.h"
#include "render/texture_table.h"

namespace pyl {

// What the frame cycle and the device-loss recovery need from the input, sprite, map and audio layers,
// which sit above the renderer. The engine session fills these in when it assembles the context; a
// service left empty does nothing (and the overlay shows only the frame rate).
struct FrameServices {
    void (*PollInput)() = nullptr;              // Scene::Begin: read keyboard and mouse
    void (*DrawCursor)() = nullptr;             // Scene::Render: the mouse cursor, last in the sprite batch
    void (*CheckMusicEnd)() = nullptr;          // once a second, with the frame-rate count
    std::string (*OverlayDetails)() = nullptr;  // the overlay text after "FPS=n"
    void (*HaltMedia)() = nullptr;              // the device is lost: music halted, sounds paused
    void (*ResumeMedia)() = nullptr;            // the device is back
    void (*ReleaseInput)() = nullptr;           // a full restore closes the input devices ...
    bool (*RestartInput)() = nullptr;           // ... and opens them again
};

struct RenderContext {
    // The calling thread's part.
    static RenderContext& Current();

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
    FrameServices Services;
};

}  // namespace pyl
