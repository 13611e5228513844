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

#include "game_bench.h"
#include "shell/engine_startup.h"
#include "shell/main_flow.h"
#include "shell/resource_stages.h"

namespace {

namespace fs = std::filesystem;

// One start-up in a fresh state; the milliseconds of the three stages, or -1 when one failed.
double TimeStages(const std::string& packFolder, const fs::path& scratch) {
    vostrel::GameState state;
    game_bench::PointAt(state, packFolder, scratch);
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
    const fs::path scratch = game_bench::MakeScratch("startup_bench");
    const std::string packFolder = game_bench::PackFolder("startup_bench", scratch);
    if (packFolder.empty()) {
        fs::remove_all(scratch);
        return 1;
    }
    const bool builtPacks = packFolder == VOSTREL_PROGRAM_FOLDER;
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
