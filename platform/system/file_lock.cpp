// FileLock: flock on a file kept open for the lock's life.
#include "pylplatform/system/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "pylplatform/system/files.h"

namespace plat {

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock FileLock::TryAcquire(const std::string& path) {
    const std::string native = NativePath(path);
    const std::string folder = FolderOf(native);
    if (native.empty() || (!folder.empty() && !MakeFolder(folder))) return {};
    const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return {};
    }
    return FileLock(fd);
}

}  // namespace plat
