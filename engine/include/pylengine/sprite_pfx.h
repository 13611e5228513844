// Sprite effects: the per-sprite particle emitters (preset and custom starters, tuning properties, switch
// off) and the explosion pool (layers of short-lived groups of textured pieces, built from numbered presets
// or custom settings and drawn once per frame per layer).
// Its members act on the sprite store of the calling thread's engine context. A sprite outside the store,
// a layer outside the pool and any explosion member called before Init are ignored (getters read 0).
// Positions are map pixels, speeds pixels per ms, times ms, angles compass degrees; blend values are the
// device's blend factors (5 source alpha, 6 inverse source alpha, 2 one).
#pragma once

#include <cstdint>

#include "pylengine/export.h"

namespace pyl {

// Motion kinds of a custom emitter.
enum class PylCustomParticleDef : std::int32_t {
    TrailsConstant = 0,  // left at the emission point, then flying free
    Vrails = 1,          // level with the sprite, travelling along X relative to it
    Hrails = 2,          // in line with the sprite, travelling along Y relative to it
    TrailsIfMoved = 3,   // as TrailsConstant, emitted only while the sprite moves
};

// The settings of ExplosionConfigure. Each node takes a random frame of a strip of TextureSrcFrames frames
// laid side by side with a 1-pixel gutter.
struct PylExplosionConfig {
    std::int32_t TextureIndex = 0;
    std::int32_t TextureSrcX = 0;
    std::int32_t TextureSrcY = 0;
    std::int32_t TextureSrcWidth = 0;
    std::int32_t TextureSrcHeight = 0;
    std::int32_t TextureSrcFrames = 1;
    std::int32_t SourceMode = 5;
    std::int32_t DestinationMode = 6;
    std::int32_t StartDelay = 0;
    std::int32_t ExplosionDurationMS = 0;
    std::int32_t NodesTotal = 1;  // kept to 1 to 200 (written back)
    std::int32_t NodesStartDelayMS = 0;
    std::int32_t NodeDurationMS = 0;
    float AlphaStart = 255.0F;
    float AlphaFadeSpeed = 0.0F;
    float rotatestart = 0.0F;
    float RotateDir = 0.0F;
    float ScaleSize = 1.0F;
    float ScaleDir = 0.0F;
    float ScaleXSize = 1.0F;
    float ScaleXDir = 0.0F;
    float ScaleYSize = 1.0F;
    float ScaleYDir = 0.0F;
    float XMoveDir = 0.0F;
    float YMoveDir = 0.0F;
    float XMoveThrustDir = 0.0F;
    float YMoveThrustDir = 0.0F;
    float Xpos = 0.0F;
    float Ypos = 0.0F;
    float RandomPosWidth = 0.0F;  // size of the random placement box; 0: none
    float RandomPosHeight = 0.0F;
    bool RandomRGB = false;  // a random tint 50 to 255 per component instead of Red, Green, Blue
    float Red = 255.0F;
    float Green = 255.0F;
    float Blue = 255.0F;
};

class PYL_API SpritePFX {
public:
    // --- Particle emitters ---
    // Every starter restarts the emitter with all particles dead: Total is rounded and kept to 1 to 100,
    // the first particle comes after Delay ms of drawing, and the colour arguments tint every particle.

    // Starts the emitter from preset `style` (1 to 46, images from the effects texture); style 0 fills the
    // emitter but leaves it off. fadingScale and shrinkingScale multiply the preset's fade and shrink rates.
    void ParticleOn(std::int32_t sprite, float style, float xOffset, float yOffset, bool onTop, float scaleSize,
                    float total, float delay, float alphaFadingScale = 1.0F, float shrinkingScale = 1.0F,
                    float xScale = 1.0F, float yScale = 1.0F, bool randomPlacement = false,
                    float randomPlacementScale = 1.0F, float xSpeedStart = 0.0F, float xSpeedThrust = 0.0F,
                    float ySpeedStart = 0.0F, float ySpeedThrust = 0.0F, bool leaveOn = false, float red = 255.0F,
                    float green = 255.0F, float blue = 255.0F, std::int32_t sourceMode = 5,
                    std::int32_t destinationMode = 6);
    // Starts the emitter with the caller's image and values.
    void ParticleOnCustom(std::int32_t sprite, PylCustomParticleDef style, float xOffset, float yOffset, bool onTop,
                          float scaleSize, float total, float delay, std::int32_t textureIndex, std::int32_t srcX,
                          std::int32_t srcY, std::int32_t width, std::int32_t height, float alphaStart,
                          float alphaFadingDir, float scalingDir, float xScale = 1.0F, float yScale = 1.0F,
                          bool randomPlacement = false, float randomPlacementScale = 1.0F, float xSpeedStart = 0.0F,
                          float xSpeedThrust = 0.0F, float ySpeedStart = 0.0F, float ySpeedThrust = 0.0F,
                          bool randomColor = false, bool randomRotate = false, float rotateDir = 0.0F,
                          bool randomRotateStartDir = false, bool leaveOn = false, float red = 255.0F,
                          float green = 255.0F, float blue = 255.0F, std::int32_t sourceMode = 5,
                          std::int32_t destinationMode = 6);
    // A rail behind the sprite along its heading that swings with it; particles slide back by movementSpeed
    // pixels per ms and spin by their own rotateDir. A positive xOffset lies right of the heading, a
    // positive yOffset behind the sprite.
    void ParticleOnCustomRotateWithRails(std::int32_t sprite, float xOffset, float yOffset, bool onTop, float scaleSize,
                                         float total, float delay, std::int32_t textureIndex, std::int32_t srcX,
                                         std::int32_t srcY, std::int32_t width, std::int32_t height, float alphaStart,
                                         float alphaFadingDir, float scalingDir, float movementSpeed = 1.0F,
                                         bool randomColor = false, bool randomRotate = false, float rotateDir = 0.0F,
                                         bool randomRotateStartDir = false, bool leaveOn = false, float red = 255.0F,
                                         float green = 255.0F, float blue = 255.0F, std::int32_t sourceMode = 5,
                                         std::int32_t destinationMode = 6);
    // Particles leave the same point and fly backwards along the heading the sprite had at their emission,
    // at movementSpeed pixels per ms. The blend values come from the sprite's Blend flag (additive when on),
    // not from the arguments.
    void ParticleOnCustomRotateWithTrails(std::int32_t sprite, float xOffset, float yOffset, bool onTop,
                                          float scaleSize, float total, float delay, std::int32_t textureIndex,
                                          std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                                          float alphaStart, float alphaFadingDir, float scalingDir,
                                          float movementSpeed = 1.0F, bool randomColor = false,
                                          bool randomRotate = false, float rotateDir = 0.0F,
                                          bool randomRotateStartDir = false, bool leaveOn = false, float red = 255.0F,
                                          float green = 255.0F, float blue = 255.0F, std::int32_t sourceMode = 5,
                                          std::int32_t destinationMode = 6);
    // A new emitter tint, given at once to the particles in use too.
    void ParticleSetRGB(std::int32_t sprite, float red, float green, float blue);
    // The number of particles in the ring; the setter keeps it to 1 to 100 and does not restart the ring.
    [[nodiscard]] std::int32_t ParticleTotal(std::int32_t sprite) const;
    void ParticleTotal(std::int32_t sprite, std::int32_t value);
    // New particles take the sprite's scales and keep them.
    [[nodiscard]] bool ParticleAutoScale(std::int32_t sprite) const;
    void ParticleAutoScale(std::int32_t sprite, bool value);
    // Fade and scale rates of particles emitted from now on.
    [[nodiscard]] float ParticleAlphaDirection(std::int32_t sprite) const;
    void ParticleAlphaDirection(std::int32_t sprite, float value);
    [[nodiscard]] float ParticleScaleDirection(std::int32_t sprite) const;
    void ParticleScaleDirection(std::int32_t sprite, float value);
    // Switches the emitter off: from the next frame none of its particles is moved or drawn.
    void ParticleOff(std::int32_t sprite);

    // --- Explosion pool ---

    // A fresh pool of `indexes` layers of `explosionsToWrap` inactive slots each (each at least 1), with the
    // effects image in texture slot `texture`; every live explosion of the old pool is gone.
    void Init(std::int32_t texture = 1, std::int32_t explosionsToWrap = 50, std::int32_t indexes = 2);
    // The effects texture slot read by Explosion and ParticleOn at the time of their call.
    [[nodiscard]] std::int32_t Texture() const;
    void Texture(std::int32_t value);
    // The next explosion of layer `index` from preset `style` (1 to 94 without 7), centred at (xpos, ypos).
    // sizeScale scales images, spread and speeds; speedScale multiplies rates and divides times (0 or less:
    // the call is ignored). A tint component of 0 to 255 replaces the preset's, -1 keeps it. A style
    // without a preset builds nothing and leaves the layer as it was.
    void Explosion(std::int32_t style, float xpos, float ypos, float sizeScale = 1.0F, float speedScale = 1.0F,
                   float startDelay = 0.0F, std::int32_t index = 1, std::int32_t red = -1, std::int32_t green = -1,
                   std::int32_t blue = -1, std::int32_t sourceMode = 5, std::int32_t destinationMode = 6);
    // A radial burst of totalNodes (1 to 200) pieces of the caller's image strip.
    void ExplosionCustom(float xpos, float ypos, std::int32_t textureIndex, std::int32_t srcX, std::int32_t srcY,
                         std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcFrames, std::int32_t totalNodes,
                         std::int32_t randomPosWidth, std::int32_t randomPosHeight, bool rotateTowardLaunch,
                         bool noMovement, float yGravityScale, float fadeDir, float scalingDir, float sizeScale,
                         float speedScale, float rotateSpeedScale, float startDelay = 0.0F,
                         std::int32_t nodeStartDelay = 0, std::int32_t nodeDuration = 4000,
                         std::int32_t explosionDuration = 4000, std::int32_t index = 1, std::int32_t red = 255,
                         std::int32_t green = 255, std::int32_t blue = 255, std::int32_t sourceMode = 5,
                         std::int32_t destinationMode = 6);
    // A burst whose pieces all share the given motion, scale, fade and spin.
    void ExplosionCustom2(float xpos, float ypos, std::int32_t textureIndex, std::int32_t srcX, std::int32_t srcY,
                          std::int32_t srcWidth, std::int32_t srcHeight, std::int32_t srcFrames,
                          std::int32_t totalNodes, std::int32_t randomPosWidth, std::int32_t randomPosHeight,
                          float xMoveDir, float yMoveDir, float xMoveThrustDir, float yMoveThrustDir, float scaleSize,
                          float scaleXSize, float scaleYSize, float scaleDir, float scaleXDir, float scaleYDir,
                          float fadeDir, float rotateDir, float startDelay = 0.0F, std::int32_t nodeStartDelay = 0,
                          std::int32_t nodeDuration = 4000, std::int32_t explosionDuration = 4000,
                          std::int32_t index = 1, std::int32_t red = 255, std::int32_t green = 255,
                          std::int32_t blue = 255, std::int32_t sourceMode = 5, std::int32_t destinationMode = 6);
    // An explosion built from the record; NodesTotal is kept to 1 to 200 in the caller's record.
    void ExplosionConfigure(PylExplosionConfig& config, std::int32_t index = 1);
    // Plays animation definition `animIndex` once as a one-piece explosion, animSpeed frames per ms; an
    // animation that does not exist builds nothing.
    void ExplosionAnim(float xpos, float ypos, float animIndex, float animSpeed, float scaleStart = 1.0F,
                       float scaleDir = 0.0F, float alphaStart = 255.0F, float alphaDir = 0.0F,
                       bool randomRotateStart = false, float rotateDir = 0.0F, float startDelay = 0.0F,
                       float borderOffset = 0.0F, std::int32_t index = 1, std::int32_t red = 255,
                       std::int32_t green = 255, std::int32_t blue = 255, std::int32_t sourceMode = 5,
                       std::int32_t destinationMode = 2);
    // Blanks every explosion of the layer at once; its ring cursor stays.
    void ExplosionsOff(std::int32_t index = 1);
    // Advances every live explosion of the layer by the frame's Delta and draws it through the map camera.
    void RenderExplosions(std::int32_t index = 1);
};

}  // namespace pyl
