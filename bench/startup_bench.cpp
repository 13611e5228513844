// startup_bench: the time of the game's start-up work, headless: the three resource stages (registering
// and unpacking the five packs, loading every texture, font, sound, track and sprite definition, checking
// the ten maps), without the timed logo and title-splash animations. Prints "startup ms=N", the median of
// five runs. The packs are those beside the vostrel program when the build made them, else small ones.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_packs.h"
#include "shell/engine_startup.h"
#include "shell/main_flow.h"
#include "shell/resource_stages.h"

namespace {

namespace fs = std::filesystem;

bool HasAllPacks(const fs::path& folder) {
    for (const char* name : {"g.dat", "m.dat", "s.dat", "l.dat", "f.dat"}) {
        if (!fs::is_regular_file(folder / name)) return false;
    }
    return true;
}

// One start-up in a fresh state; the milliseconds of the three stages, or -1 when one failed.
double TimeStages(const std::string& packFolder, const fs::path& scratch) {
    vostrel::GameState state;
    state.AppPath = packFolder + "/";
    state.Paths = vostrel::GamePaths::FromEnvironment(packFolder);
    state.Paths.CacheFolder = (scratch / "cache").string();
    state.Paths.DataFolder = (scratch / "data").string();
    state.Settings = std::make_unique<plat::SettingsStore>((scratch / "settings.ini").string());
    state.ShowBox = [](std::string_view title, std::string_view text) {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                     static_cast<int>(text.size()), text.data());
    };
    vostrel::InitEngineObject(state);
    if (!vostrel::InitDisplayDevice(state, 1024, 768, 16, 10, 512)) return -1.0;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = vostrel::SetupResourcesUnpack(state) && vostrel::SetupResourcesLevels(state) &&
                    vostrel::SetupResourcesGraphics(state);
    const auto end = std::chrono::steady_clock::now();
    vostrel::ShutDownEngine(state);
    vostrel::SaveSettingsAndReleasePacks(state);
    return ok ? std::chrono::duration<double, std::milli>(end - start).count() : -1.0;
}

}  // namespace

int main() {
    setenv("PYL_HEADLESS", "1", 0);
    const fs::path scratch =
        fs::temp_directory_path() /
        ("startup_bench." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(scratch);
    std::string packFolder = VOSTREL_PROGRAM_FOLDER;
    const bool builtPacks = HasAllPacks(packFolder);
    if (!builtPacks) {
        packFolder = (scratch / "packs").string();
        fs::create_directories(packFolder);
        if (!testing_support::WriteGamePacks(packFolder, (scratch / "work").string())) {
            std::fprintf(stderr, "startup_bench: the packs could not be made\n");
            return 1;
        }
    }
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const double ms = TimeStages(packFolder, scratch);
        if (ms < 0.0) {
            std::fprintf(stderr, "startup_bench: a resource stage failed\n");
            fs::remove_all(scratch);
            return 1;
        }
        times.push_back(ms);
    }
    fs::remove_all(scratch);
    std::sort(times.begin(), times.end());
    std::printf("packs: %s\n", builtPacks ? "made by the build" : "small stand-ins");
    std::printf("startup ms=%.0f\n", times[times.size() / 2]);
    return 0;
}
