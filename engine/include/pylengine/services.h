// The list of the root object's service classes.
#pragma once

// The 32 service classes of the root object in their declared order, each with the member that holds it:
// X(Class, member). One list, expanded wherever the services are named, so their order cannot drift.
#define PYL_SERVICES(X)                          \
    X(BackDrop, backDrop_)                       \
    X(Device, device_)                           \
    X(Font, font_)                               \
    X(FontFader, fontFader_)                     \
    X(GamePad, gamePad_)                         \
    X(Gui, gui_)                                 \
    X(HighScores, highScores_)                   \
    X(Key, key_)                                 \
    X(Lib, lib_)                                 \
    X(Map, map_)                                 \
    X(Mouse, mouse_)                             \
    X(Music, music_)                             \
    X(Pak, pak_)                                 \
    X(PolySprite, polySprite_)                   \
    X(Scene, scene_)                             \
    X(Shape, shape_)                             \
    X(Sound, sound_)                             \
    X(Sprite, sprite_)                           \
    X(SpriteAnimate, spriteAnimate_)             \
    X(SpriteAnimateDefine, spriteAnimateDefine_) \
    X(SpriteCollide, spriteCollide_)             \
    X(SpriteEngine, spriteEngine_)               \
    X(SpriteDefine, spriteDefine_)               \
    X(SpritePFX, spritePFX_)                     \
    X(Starfield, starfield_)                     \
    X(Text, text_)                               \
    X(Texture, texture_)                         \
    X(TextureFx, textureFx_)                     \
    X(Tiler, tiler_)                             \
    X(Timer, timer_)                             \
    X(Video, video_)                             \
    X(Zone, zone_)
