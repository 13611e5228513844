// FileLock: flock on a file kept open for the lock's life.
#include "pylplatform/system/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "pylplatform/system/files.h"

namespace plat {

// Holds an exclusive flock through an open descriptor: fd_ owns the lock, -1 means none, and a
// move hands both fields over and leaves the source without them.
FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), heldElsewhere_(std::exchange(other.heldElsewhere_, false)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        heldElsewhere_ = std::exchange(other.heldElsewhere_, false);
    }
    return *this;
}

FileLock FileLock::TryAcquire(const std::string& path) {
    const std::string native = NativePath(path);
    const std::string folder = FolderOf(native);
    if (native.empty() || (!folder.empty() && !MakeFolder(folder))) return {};
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock after this object closed its own.
    const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may overwrite errno. Other flock failures leave heldElsewhere_
        // false.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        FileLock refused;
        refused.heldElsewhere_ = busy;
        return refused;
    }
    return FileLock(fd);
}

}  // namespace plat
