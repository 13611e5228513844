// An advisory lock on a file, held for the life of the object: a second running copy of a program cannot
// take the same lock, so it knows to leave the first one's files alone. The lock ends with the process too.
#pragma once

#include <string>

#include "pylplatform/export.h"

namespace plat {

class PLAT_API FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the lock file when needed (with its folder) and takes the lock without waiting. The result
    // holds nothing when another holder has it or the file cannot be made or opened; a symbolic link at
    // the lock file's name is not followed.
    [[nodiscard]] static FileLock TryAcquire(const std::string& path);
    bool Held() const { return fd_ >= 0; }
    // True when TryAcquire found the lock taken by another holder (rather than no file to lock).
    bool HeldElsewhere() const { return heldElsewhere_; }

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

}  // namespace plat
