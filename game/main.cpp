// The vostrel program: the command line and the program folder handed to the game's shell.
#include <filesystem>
#include <string>
#include <vector>

#include "shell/main_flow.h"
#include "shell/options_step.h"

int main(int argc, char** argv) {
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const std::string folder = self.empty() ? std::string(".") : self.parent_path().string();
    return vostrel::RunVostrel(std::vector<std::string>(argv + 1, argv + argc), folder, vostrel::RunOptionsWindowStep);
}
