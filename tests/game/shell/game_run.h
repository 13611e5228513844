// What the tests that run the real game share: the packs the build made, and input-script
// lines that move the mouse and click.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

namespace game_run {

#ifdef VOSTREL_PACK_FOLDER
inline constexpr const char* kPackFolder = VOSTREL_PACK_FOLDER;
#else
inline constexpr const char* kPackFolder = "";  // a build without packs: the runs that need them are skipped
#endif

// The five packs the build made (or those of the build it was handed), copied into `game`.
inline void CopyPacks(const std::string& game) {
    std::filesystem::create_directories(game);
    for (const char* pack : {"g.dat", "m.dat", "s.dat", "l.dat", "f.dat"}) {
        std::filesystem::copy_file(std::filesystem::path(kPackFolder) / pack, std::filesystem::path(game) / pack);
    }
}

// Script lines that move the mouse by (dx, dy) counts, at most 32 counts per frame (the engine's limit).
inline std::string MouseMoves(int dx, int dy) {
    std::string lines;
    while (dx != 0 || dy != 0) {
        const int x = std::clamp(dx, -32, 32);
        const int y = std::clamp(dy, -32, 32);
        lines += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
        dx -= x;
        dy -= y;
    }
    return lines;
}

// A click of mouse button 1, and ten frames for the screen to answer it.
inline const std::string kMouseClick = "button-down 1\nbutton-up 1\nwait 10\n";

}  // namespace game_run
