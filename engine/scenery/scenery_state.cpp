// The checked star lookup and the colour helpers shared by the scenery classes.
#include "scenery/scenery_state.h"

#include <algorithm>
#include <cstdint>

#include "pylengine/numeric.h"

namespace pyl {

StarRecord* StarfieldState::Find(std::int32_t index) {
    if (index < 1 || index > Total()) return nullptr;
    return &Stars[static_cast<std::size_t>(index - 1)];
}

float ClampComponent(float value) {
    if (!(value > 0.0F)) return 0.0F;
    return std::min(value, 255.0F);
}

std::int32_t PackFloorColor(float alpha, float red, float green, float blue) {
    const auto byte = [](float component) { return static_cast<std::uint32_t>(std::clamp(Int(component), 0, 255)); };
    return static_cast<std::int32_t>((byte(alpha) << 24U) | (byte(red) << 16U) | (byte(green) << 8U) | byte(blue));
}

}  // namespace pyl
