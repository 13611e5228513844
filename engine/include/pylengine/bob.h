// Bob: a drawable image that a program creates and owns itself, outside the sprite store, with its own
// position, frame, scale, rotation, mirroring, tint, blending, identifiers and data slots.
// A Bob touches no engine state until it is used: rotation in degrees needs the math tables, the moves by
// Delta need the frame timing, and Render needs an open scene (between Scene::Begin and Scene::Render).
// Render draws through the calling thread's engine context.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pylengine/export.h"

namespace pyl {

class PYL_API Bob {
public:
    // Number and text slots 1 to kDataSlots; another index ignores a write and reads 0 or the empty text.
    static constexpr std::int32_t kDataSlots = 10;

    // --- Position (screen pixels, no camera) ---

    [[nodiscard]] float X() const { return x_; }
    void X(float value) { x_ = value; }
    [[nodiscard]] float Y() const { return y_; }
    void Y(float value) { y_ = value; }
    // X, Y is the image's top-left corner (true) or its centre.
    [[nodiscard]] bool OriginTopLeft() const { return originTopLeft_; }
    void OriginTopLeft(bool value) { originTopLeft_ = value; }
    // X += xDir, Y += yDir, each times Delta first when `withDelta`.
    void AddToPos(float xDir, float yDir, bool withDelta = false);
    // AddToPos, then an X below xMin becomes xMin, else one above xMax becomes xMax; the same for Y.
    void AddToPosLimit(float xDir, float yDir, float xMin, float yMin, float xMax, float yMax, bool withDelta = false);
    // AddToPos, then an X below xMin becomes xMax, else one above xMax becomes xMin (the overshoot is
    // dropped); the same for Y.
    void AddToPosWrap(float xDir, float yDir, float xMin, float yMin, float xMax, float yMax, bool withDelta = false);
    // X (Y) += value x Delta; `sprite` is not used.
    void XAdd(std::int32_t sprite, float value);
    void YAdd(std::int32_t sprite, float value);

    // --- Image: frame (XFrame, YFrame) of a grid whose frame (0, 0) lies at (SourceX, SourceY), frames
    // Width x Height apart by one pixel ---

    [[nodiscard]] std::int32_t Texture() const { return texture_; }
    void Texture(std::int32_t value) { texture_ = value; }
    [[nodiscard]] std::int32_t SourceX() const { return sourceX_; }
    void SourceX(std::int32_t value);
    [[nodiscard]] std::int32_t SourceY() const { return sourceY_; }
    void SourceY(std::int32_t value);
    [[nodiscard]] std::int32_t Width() const { return width_; }
    void Width(std::int32_t value);
    [[nodiscard]] std::int32_t Height() const { return height_; }
    void Height(std::int32_t value);
    [[nodiscard]] std::int32_t XFrame() const { return xFrame_; }
    void XFrame(std::int32_t value);
    [[nodiscard]] std::int32_t YFrame() const { return yFrame_; }
    void YFrame(std::int32_t value);
    // Sets the frame grid origin and frame size at once.
    void TextureRect(std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight);

    // --- Scale, rotation, mirroring. A new Bob draws nothing visible until one of the image, scale,
    // mirror or flip setters has run, since those compute its drawing rectangle and scale. ---

    [[nodiscard]] float Scaled() const { return scaled_; }
    void Scaled(float value);
    [[nodiscard]] float ScaledX() const { return scaledX_; }
    void ScaledX(float value);
    [[nodiscard]] float ScaledY() const { return scaledY_; }
    void ScaledY(float value);
    // Radians (a positive value turns the image counter-clockwise), or with RotateAsDegree compass degrees
    // taken down to a whole degree (a positive value turns it clockwise).
    [[nodiscard]] float Rotate() const { return rotate_; }
    void Rotate(float value);
    [[nodiscard]] bool RotateAsDegree() const { return rotateAsDegree_; }
    void RotateAsDegree(bool value);
    [[nodiscard]] bool Mirror() const { return mirror_ == -1; }
    void Mirror(bool value);
    [[nodiscard]] bool Flip() const { return flip_ == -1; }
    void Flip(bool value);

    // --- Tint and blending (components 0 to 255, taken down to whole numbers; others are kept to the
    // range when packed) ---

    [[nodiscard]] float Alpha() const { return alpha_; }
    void Alpha(float value);
    [[nodiscard]] float Red() const { return red_; }
    void Red(float value);
    [[nodiscard]] float Green() const { return green_; }
    void Green(float value);
    [[nodiscard]] float Blue() const { return blue_; }
    void Blue(float value);
    // The blend pair of the draw (default 5, 6: source alpha over inverse source alpha).
    void SetRenderState(std::int32_t srcMode, std::int32_t dstMode);

    // --- Program data ---

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void Enabled(bool value) { enabled_ = value; }
    [[nodiscard]] std::int32_t ID1() const { return id1_; }
    void ID1(std::int32_t value) { id1_ = value; }
    [[nodiscard]] std::int32_t ID2() const { return id2_; }
    void ID2(std::int32_t value) { id2_ = value; }
    [[nodiscard]] float Data(std::int32_t id) const;
    void Data(std::int32_t id, float value);
    [[nodiscard]] std::string DataString(std::int32_t id) const;
    void DataString(std::int32_t id, const std::string& value);

    // Draws the image once when Enabled: its blend pair through the blend-state cache, then one draw of the
    // frame's sprite batch turning about the centre of the scaled frame. A mirrored or flipped image covers
    // the same screen area as the plain one. A texture slot without a texture draws nothing; a failing
    // device call raises EngineError.
    void Render();

private:
    void UpdateDrawRects();
    void UpdateColor();

    float x_ = 0.0F;
    float y_ = 0.0F;
    bool originTopLeft_ = true;
    std::int32_t texture_ = 0;
    std::int32_t sourceX_ = 0;
    std::int32_t sourceY_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t xFrame_ = 0;
    std::int32_t yFrame_ = 0;
    float scaled_ = 1.0F;
    float scaledX_ = 1.0F;
    float scaledY_ = 1.0F;
    float rotate_ = 0.0F;
    bool rotateAsDegree_ = false;
    std::int32_t mirror_ = 1;  // 1 plain, -1 mirrored
    std::int32_t flip_ = 1;
    float alpha_ = 255.0F;
    float red_ = 255.0F;
    float green_ = 255.0F;
    float blue_ = 255.0F;
    bool enabled_ = true;
    std::int32_t id1_ = 0;
    std::int32_t id2_ = 0;
    std::array<float, kDataSlots + 1> data_{};  // element 0 unused
    std::array<std::string, kDataSlots + 1> dataString_{};
    std::int32_t sourceMode_ = 5;
    std::int32_t destinationMode_ = 6;

    // Derived for drawing.
    float rotationRadians_ = 0.0F;
    std::uint32_t packedColor_ = 0xFFFFFFFFU;
    std::array<std::int32_t, 4> sourceRect_{};  // left, top, right, bottom
    std::array<float, 2> scaleVector_{};
    std::array<float, 2> rotationCenter_{};
};

}  // namespace pyl
