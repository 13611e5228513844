// Texture effects: free-standing images whose scale, rotation and alpha run effects each time they are drawn.
// Its members act on the engine context of the calling thread.
//
// Texture effects are numbered 1 to 64. Configure and SetRenderState force a number into that range;
// the other members ignore a number outside (getters read 0 or false). The effects follow the engine's
// effect styles 0 to 8 (wrap, ping-pong, run to a limit; endless, timed reset, timed removal); a removed
// texture effect stays disabled until Enabled or Configure brings it back. A style outside 0 to 8 leaves
// the value alone and keeps the effect running.
#pragma once

#include <cstdint>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

class PYL_API TextureFx {
public:
    // Stores the image and its fixed scales; stops the three effects and the shadow, and sets the default
    // blend pair. The effects' limits and directions keep their values.
    void Configure(std::int32_t index, float xPos, float yPos, std::int32_t texture, std::int32_t srcX,
                   std::int32_t srcY, std::int32_t width, std::int32_t height, float alpha = 255.0F,
                   float scaled = 1.0F, float xScale = 1.0F, float yScale = 1.0F, float rotate = 0.0F,
                   bool originTopLeft = true, bool enabled = true);
    // The blend pair until the next Configure.
    void SetRenderState(std::int32_t index, std::int32_t sourceMode, std::int32_t destinationMode);
    // Starts the scale effect; a starting scale of -1 or less keeps the current one. The style is rounded.
    void SetScaling(std::int32_t index, float startingScale, float startingDir, float min, float max, float length,
                    float style);
    [[nodiscard]] float X(std::int32_t index) const;
    void X(std::int32_t index, float value);
    [[nodiscard]] float Y(std::int32_t index) const;
    void Y(std::int32_t index, float value);
    [[nodiscard]] bool IsRotating(std::int32_t index) const;
    [[nodiscard]] bool IsScaling(std::int32_t index) const;
    [[nodiscard]] bool IsAlphaFading(std::int32_t index) const;
    [[nodiscard]] bool Enabled(std::int32_t index) const;
    void Enabled(std::int32_t index, bool value);
    [[nodiscard]] PylXY GetXY(std::int32_t index) const;
    void SetXY(std::int32_t index, float xPos, float yPos);
    // Starts the alpha effect with its limits kept to 0 to 255; -1 or less keeps the current alpha.
    void SetAlphaFading(std::int32_t index, float startingAlpha, float startingDir, float min, float max, float length,
                        float style);
    // A black copy of the image's own alpha drawn first, offset by the rounded offsets; the alpha is kept
    // to 0 to 255.
    void SetShadow(std::int32_t index, float alpha, float xOffset, float yOffset, bool enabled = true);
    // Starts the rotation effect with its limits kept to 0 to 719; -1 or less keeps the current angle.
    void SetRotating(std::int32_t index, float startingRotate, float startingDir, float min, float max, float length,
                     std::int32_t style);
    // When enabled: advances scale, rotation and alpha (a removing effect ends the call undrawn), then draws
    // the shadow and the image.
    void Render(std::int32_t index);
};

}  // namespace pyl
