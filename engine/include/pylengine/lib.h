// The engine's public utility library: collision maths (boxes, circles, rotated boxes, segments),
// compass bearings, direction steps and distances, random numbers, stepping a variable between limits,
// colour packing, the screen settings, a busy wait and a sleep, the system mouse cursor, file tests and
// deletion, the frame-time history reset, a seconds-of-day clock and zlib-compressed files.
// Lib keeps no state; it works on the engine context of the calling thread. Angles are compass degrees
// (0 up, clockwise); r is the next number of the engine's random generator, uniform in [0, 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

class PYL_API Lib {
public:
    // True when segment (Line1X1, Line1Y1)-(Line1X2, Line1Y2) meets segment (Line2X1, ...); shared end
    // points count, parallel and collinear segments never meet.
    [[nodiscard]] bool LineIntersect(float line1X1, float line1Y1, float line1X2, float line1Y2, float line2X1,
                                     float line2Y1, float line2X2, float line2Y2) const;
    // The horizontal position as a percentage of the screen width, 0 to 100.
    [[nodiscard]] std::int32_t GetPan(float xpos) const;
    // number / (total / parts).
    [[nodiscard]] float Percent(float number, float total, float parts = 100.0F) const;
    // Deletes the ordinary files directly inside the engine's path whose names match the pattern
    // ('*', '?'). A pattern holding a separator or "..", an empty or one-blank pattern, and an unset path
    // delete nothing. Failures are ignored.
    void FileDelete(std::string_view ext = "*.png") const;
    // The radian-table entry of the whole degree floor(degree): the device rotation for that compass
    // angle. 0 outside 0 to 720.
    [[nodiscard]] float DegreeToRad(float degree) const;
    // Boxes given by top-left corner, size and rotation in compass degrees about their centres.
    [[nodiscard]] bool CollideRotatedBoxes(float x1, float y1, float x1width, float y1height, float rot1, float x2,
                                           float y2, float x2width, float y2height, float rot2) const;
    [[nodiscard]] bool CollideRotatedBoxToCircle(float x1, float y1, float x1width, float y1height, float rot1,
                                                 float x2, float y2, float radius) const;
    // Suspends the calling thread for `ms` milliseconds.
    void GotoSleep(std::int32_t ms) const;
    // Hide and show the system mouse cursor (a display count: hidden while below 0).
    void MouseHide() const;
    void MouseShow() const;
    // The operating system's folder, ending with "/". On Linux: "/".
    [[nodiscard]] std::string GetWindowsDir() const;
    // True when the path is an ordinary file of at least 2 bytes.
    [[nodiscard]] bool FileExists(const std::string& fullFilePath) const;
    // Add `value` (times Delta when `withDelta`) to `var`, then keep it within min and max: Pong bounces
    // back to the limit and negates `value`, Wrap jumps to the other limit, Limit stops at the limit.
    void VarAddPong(float& var, float& value, float min, float max, bool withDelta = false) const;
    void VarAddWrap(float& var, float value, float min, float max, bool withDelta = false) const;
    // True when `percent` >= r * 100.
    [[nodiscard]] bool Chance(std::int32_t percent = 50) const;
    // 1 when r * 100 <= 50, else -1.
    [[nodiscard]] std::int32_t GetRandomSign() const;
    // floor(screen height * r).
    [[nodiscard]] std::int32_t GetRandomScreenHeight() const;
    // floor(r * 256).
    [[nodiscard]] std::int32_t GetRandom255() const;
    // One channel 230 to 255, the other two 0 to 255.
    [[nodiscard]] PylRGB GetRandomRGB() const;
    // floor((high - low + 1) * r) + low.
    [[nodiscard]] std::int32_t GetNumber(std::int32_t low, std::int32_t high) const;
    // floor(screen width * r).
    [[nodiscard]] float GetRandomScreenWidth() const;
    [[nodiscard]] bool CollideBoxes(float x1, float y1, float width1, float height1, float x2, float y2, float width2,
                                    float height2) const;
    [[nodiscard]] bool CollideCircleToBox(float circleX, float circleY, float circleRadius, float boxX, float boxY,
                                          float boxWidth, float boxHeight) const;
    [[nodiscard]] bool CollideCircles(float x1, float y1, float radius1, float x2, float y2, float radius2) const;
    // The compass bearing from point 1 to point 2, 1 to 360.
    [[nodiscard]] float GetAngle(float x1, float y1, float x2, float y2) const;
    // The step of `velocity` along `angle` (the direction cell is not written).
    [[nodiscard]] PylXY GetDirection(float angle, float velocity) const;
    [[nodiscard]] float GetDistance(float x1, float y1, float x2, float y2) const;
    // Busy-waits `delayMs` milliseconds.
    void Delay(std::int32_t delayMs) const;
    // Fills the frame-time history with 1000 / fps ms per frame (rounded); fps of 0 or less is ignored.
    void InitDelta(std::int32_t fps) const;
    // Seeds the engine's random generator; 0 seeds it from the clock.
    void RandomizeSeed(std::int32_t seedValue = 0) const;
    void VarAddLimit(float& var, float value, float min, float max, bool withDelta = false) const;
    // Packs alpha, red, green and blue (0 to 255; only the low byte of each is kept) into one colour.
    [[nodiscard]] std::int32_t GetARGBColor(std::int16_t alpha, std::int16_t r, std::int16_t g, std::int16_t b) const;
    [[nodiscard]] std::int32_t GetScreenWidth() const;
    [[nodiscard]] std::int32_t GetScreenDepth() const;
    [[nodiscard]] std::int32_t GetScreenHeight() const;
    // Seconds since local midnight, rounded to the nearest whole number.
    [[nodiscard]] std::int32_t VBTimer() const;

    // Compresses a file (at least 2 bytes, at most 1 GiB) with zlib at `quality` (0 to 9, or -1 for
    // zlib's default) into a compressed file: the 4-byte little-endian uncompressed size, then the zlib
    // stream. Both paths are used unchanged.
    [[nodiscard]] bool FileCompress(const std::string& sourceFullFilePath, const std::string& destinationFullFilePath,
                                    std::int32_t quality = 9) const;
    // Restores the file from a compressed file; fails on a stored size that is negative or over 1 GiB,
    // and unless the stream restores exactly the stored size. Both write the destination under a
    // temporary name and put it in place only when complete: a failure leaves it untouched.
    [[nodiscard]] bool FileUncompress(const std::string& sourceFullFilePath,
                                      const std::string& destinationFullFilePath) const;
};

}  // namespace pyl
