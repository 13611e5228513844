// The shell: PATH look-ups, programs started with posix_spawn and an argument vector (through an intermediate
// process, with only the standard descriptors), absolute file paths.
#include "pylplatform/system/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// The started program's descriptors: the standard three only, whatever this process has open without
// close-on-exec (libraries open files without it).
class ChildDescriptors {
public:
    ChildDescriptors() {
        made_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        ready_ = made_ && ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) == 0;
    }
    ~ChildDescriptors() {
        if (made_) ::posix_spawn_file_actions_destroy(&actions_);
    }
    ChildDescriptors(const ChildDescriptors&) = delete;
    ChildDescriptors& operator=(const ChildDescriptors&) = delete;

    bool Ready() const { return ready_; }
    const posix_spawn_file_actions_t* Actions() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool made_ = false;
    bool ready_ = false;
};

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
    if (program.empty() || arguments.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const ChildDescriptors descriptors;
    if (!descriptors.Ready()) return false;
    // The program is started by a short-lived intermediate process, which ends at once and is waited for
    // here; the program itself is then no child of this process and never stays a zombie of it, however
    // long the game runs after it ends. Only the intermediate's own status is collected.
    const pid_t intermediate = ::fork();
    if (intermediate < 0) return false;
    if (intermediate == 0) {
        pid_t pid = 0;
        const int started = ::posix_spawn(&pid, program.c_str(), descriptors.Actions(), nullptr, argv.data(), environ);
        ::_exit(started == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
