// The shell: PATH look-ups, programs started with posix_spawn and an argument vector, absolute file paths.
#include "pylplatform/system/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "pylplatform/system/files.h"

extern char** environ;

namespace plat {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Programs started here and not yet seen to end. The platform keeps them so that no ended child stays a
// zombie for longer than until the next start.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapEnded() {
    auto& children = Children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        return done == pid || done < 0;
    });
}

}  // namespace

std::string FindOnPath(std::string_view program) {
    if (program.empty()) return "";
    if (program.find('/') != std::string_view::npos) {
        const std::string path(program);
        return IsExecutableFile(path) ? AbsoluteFilePath(path) : std::string();
    }
    const char* pathVariable = std::getenv("PATH");
    if (pathVariable == nullptr) return "";
    const std::string_view folders(pathVariable);
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string_view::npos) end = folders.size();
        const std::string_view folder = folders.substr(start, end - start);
        // A relative entry (the empty one included) would make the result depend on the working folder.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate(folder);
            if (candidate.back() != '/') candidate += '/';
            candidate += program;
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return "";
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    ReapEnded();
    if (program.empty() || arguments.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    Children().push_back(pid);
    return true;
}

std::string AbsoluteFilePath(const std::string& path) {
    if (path.empty()) return "";
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(NativePath(path).c_str(), nullptr),
                                                               &std::free);
    if (!resolved) return "";
    std::string result(resolved.get());
    return IsRegularFile(result) ? result : std::string();
}

}  // namespace plat
