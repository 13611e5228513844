// The bounded reader of source files: the file is opened without waiting (a pipe with no writer would
// block the open), checked to be an ordinary file of a bounded size on the open descriptor, and only then
// read in blocking mode.
#include "source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vostrel_media {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string ReadSourceFile(const std::string& path) {
    const auto fail = [&](const std::string& why) { throw std::runtime_error("cannot read " + path + ": " + why); };
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) fail("not an ordinary file");
    const std::string tooLarge = "larger than " + std::to_string(kMaxSourceBytes) + " bytes";
    if (st.st_size > kMaxSourceBytes) fail(tooLarge);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) fail(std::strerror(errno));

    // The file may grow after the check: the reading stops one byte past the limit.
    std::string text;
    char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(std::strerror(errno));
        if (got == 0) break;
        text.append(block, static_cast<std::size_t>(got));
        if (static_cast<std::int64_t>(text.size()) > kMaxSourceBytes) fail(tooLarge);
    }
    return text;
}

}  // namespace vostrel_media
