// Fuzz target of the animation file reader: any bytes either load into a table of whole animations (none
// for a count of 0), each with 1 to 64 frames, or are refused with the table before them left as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sprites/sprite_animation.h"

namespace {

// The table as a program leaves it: the blank entry 1 and a named entry 2 with three frames.
std::vector<pyl::AnimationDefinition> StartingTable() {
    std::vector<pyl::AnimationDefinition> table(3);
    table[2].Name = "walk";
    table[2].FrameCount = 3;
    table[2].XFrame[3] = 2;
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<pyl::AnimationDefinition> table = StartingTable();
    const pyl::AnimationFileResult result = pyl::ReadAnimationFile(text, 0.5F, table);
    if (result != pyl::AnimationFileResult::Loaded) {
        if (table.size() != 3 || table[2].Name != "walk" || table[2].FrameCount != 3 || table[2].XFrame[3] != 2) {
            std::abort();
        }
        return 0;
    }
    if (table.empty() || !table[0].Name.empty() || table[0].FrameCount != 0) std::abort();
    if (table.size() > 2 && table[2].Name != "walk") std::abort();
    for (std::size_t i = 1; i < table.size(); ++i) {
        const std::int32_t frames = table[i].FrameCount;
        if (frames < 1 || frames > pyl::kAnimationFrameSlots) std::abort();
        // Nothing is written past the frames the entry holds.
        for (std::size_t f = static_cast<std::size_t>(frames) + 1; f <= pyl::kAnimationFrameSlots; ++f) {
            if (table[i].XFrame[f] != 0 || table[i].YFrame[f] != 0 || table[i].Texture[f] != 0) std::abort();
        }
    }
    return 0;
}
