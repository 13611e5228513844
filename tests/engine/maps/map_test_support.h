// Shared pieces of the map tests: the display the engine runs on and the sector-sized map most tests
// use (25 x 19 cells of 40 x 40 pixels, 1000 x 760 map pixels).
#pragma once

#include <cstdint>

#include "pylengine/map.h"
#include "session/engine_context.h"

namespace map_test {

inline pyl::MapState& State() {
    return pyl::EngineContext::Current().Map;
}

inline void SetDisplay(std::int32_t width, std::int32_t height) {
    pyl::DeviceSettings& device = pyl::EngineContext::Current().Device;
    device.ScreenWidth = width;
    device.ScreenHeight = height;
}

// A 1024 x 768 display and a map of 25 x 19 cells of 40 x 40 pixels from two textures of 4 x 3 tiles.
inline void InitSectorMap(pyl::Map& map, std::int32_t buffers = 1, std::int32_t layers = 1) {
    SetDisplay(1024, 768);
    map.Init(40, 40, 25, 19, 256, 128, 4, 3, 2, buffers, layers);
}

// The sector map with cell (x, y) of layer 1 holding 1 + x + 25 y.
inline void InitNumberedMap(pyl::Map& map) {
    InitSectorMap(map);
    for (std::int32_t y = 0; y < 19; ++y) {
        for (std::int32_t x = 0; x < 25; ++x) map.Value(x, y, 1, 1 + x + 25 * y);
    }
}

inline float NumberOf(std::int32_t x, std::int32_t y) {
    return static_cast<float>(1 + x + 25 * y);
}

}  // namespace map_test
