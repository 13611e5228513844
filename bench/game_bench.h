// What the game's benchmark programs share: a scratch folder of their own, the packs to start from (those
// beside the vostrel program when the build made them, else small ones made with strellkit), and a game
// state pointed at both, with message boxes going to the error stream.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game_packs.h"
#include "shell/game_state.h"

namespace game_bench {

namespace fs = std::filesystem;

// A new empty folder under the temporary folder, named after the program.
inline fs::path MakeScratch(const std::string& program) {
    const fs::path scratch =
        fs::temp_directory_path() /
        (program + "." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(scratch);
    return scratch;
}

// The folder of the five packs to start from; empty (after a line on the error stream) when none could be made.
inline std::string PackFolder(const std::string& program, const fs::path& scratch) {
    const fs::path built = VOSTREL_PROGRAM_FOLDER;
    bool complete = true;
    for (const char* name : {"g.dat", "m.dat", "s.dat", "l.dat", "f.dat"})
        complete = complete && fs::is_regular_file(built / name);
    if (complete) return built.string();
    const fs::path made = scratch / "packs";
    fs::create_directories(made);
    if (testing_support::WriteGamePacks(made.string(), (scratch / "work").string())) return made.string();
    std::fprintf(stderr, "%s: the packs could not be made\n", program.c_str());
    return {};
}

// Points a fresh game state at the packs and keeps its cache, data and settings in the scratch folder.
inline void PointAt(vostrel::GameState& state, const std::string& packFolder, const fs::path& scratch) {
    state.AppPath = packFolder + "/";
    state.Paths = vostrel::GamePaths::FromEnvironment(packFolder);
    state.Paths.CacheFolder = (scratch / "cache").string();
    state.Paths.DataFolder = (scratch / "data").string();
    state.Settings = std::make_unique<plat::SettingsStore>((scratch / "settings.ini").string());
    state.ShowBox = [](std::string_view title, std::string_view text) {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                     static_cast<int>(text.size()), text.data());
    };
}

}  // namespace game_bench
