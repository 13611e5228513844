// POSIX implementation of the platform file helpers.
#include "pylplatform/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace plat {

namespace {

struct FolderCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
// An open folder listing, closed however the reading ends.
using FolderListing = std::unique_ptr<DIR, FolderCloser>;

}  // namespace

std::string NativePath(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t FileLength(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool DeleteFile(const std::string& path) {
    const std::string native = NativePath(path);
    if (::unlink(native.c_str()) == 0) return true;
    return errno == ENOENT;
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::copy_file(NativePath(from), NativePath(to), std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

namespace {

// Flushes what the system holds of an open file or folder to the disk.
bool SyncEntry(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool RenameFileDurably(const std::string& from, const std::string& to) {
    const std::string source = NativePath(from);
    const std::string dest = NativePath(to);
    // A file that may not be read (mode 0200, say) can still be opened for writing to flush it.
    if (!SyncEntry(source, O_RDONLY) && !SyncEntry(source, O_WRONLY)) return false;
    if (::rename(source.c_str(), dest.c_str()) != 0) return false;
    // Some file systems refuse to flush a folder; the rename itself has been made all the same.
    const std::string folder = FolderOf(dest);
    static_cast<void>(SyncEntry(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY));
    return true;
}

bool MakeFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(NativePath(path), ec);
    return IsFolder(path);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (a.empty() || b.empty()) return false;
    if (::stat(NativePath(a).c_str(), &sa) != 0 || ::stat(NativePath(b).c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int DeleteMatching(const std::string& folder, std::string_view pattern) {
    if (pattern.empty() || pattern.find('/') != std::string_view::npos ||
        pattern.find('\\') != std::string_view::npos) {
        return -1;
    }
    const std::string dirPath = NativePath(folder.empty() ? "." : folder);
    const FolderListing dir(::opendir(dirPath.c_str()));
    if (!dir) return -1;
    const std::string pat(pattern);
    std::vector<std::string> victims;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::fnmatch(pat.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
        const std::string full = dirPath + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) victims.push_back(full);
    }
    int deleted = 0;
    for (const auto& victim : victims) {
        if (::unlink(victim.c_str()) == 0) ++deleted;
    }
    return deleted;
}

std::string FolderOf(std::string_view path) {
    const std::string native = NativePath(path);
    const auto slash = native.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return native.substr(0, slash);
}

std::string NameOf(std::string_view path) {
    const std::string native = NativePath(path);
    const auto slash = native.find_last_of('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

// ---- File ----

// A file closed by its destructor or replaced by a move has nobody left to tell of a failed close; writers
// that care close it themselves first.
File::~File() {
    static_cast<void>(Close());
}

File::File(File&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        static_cast<void>(Close());
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

File File::OpenRead(const std::string& path) {
    return File(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
}

File File::CreateTruncate(const std::string& path) {
    return File(::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

File File::OpenReadWrite(const std::string& path) {
    return File(::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
}

File File::CreateUniqueIn(const std::string& folder, std::string_view prefix, std::string& createdPath) {
    std::string pattern = NativePath(folder.empty() ? "." : folder);
    pattern += "/";
    pattern += prefix;
    pattern += "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    createdPath = fd >= 0 ? pattern : std::string();
    return File(fd);
}

std::int64_t File::Length() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::int64_t File::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    if (fd_ < 0 || offset < 0) return -1;
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

bool File::ReadExactlyAt(std::int64_t offset, void* buffer, std::size_t count) const {
    return ReadAt(offset, buffer, count) == static_cast<std::int64_t>(count);
}

bool File::WriteAt(std::int64_t offset, const void* data, std::size_t count) {
    if (fd_ < 0 || offset < 0) return false;
    const auto* in = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(fd_, in + done, count - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool File::Truncate(std::int64_t length) {
    return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

bool File::Sync() {
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

bool File::Close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
}

// ---- PendingFile ----

namespace {

// The process's file-creation mask, read without changing it where the system tells it.
mode_t CurrentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

mode_t FinishedFileMode(const std::string& destination) {
    struct stat existing {};
    if (::stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

}  // namespace

PendingFile::PendingFile(const std::string& destination) : destination_(NativePath(destination)) {
    if (destination_.empty()) return;
    // The temporary file lives in the destination's folder so that the final rename stays on one file system.
    // Its name is short and fixed in length, so any destination name that fits the folder works.
    file_ = File::CreateUniqueIn(FolderOf(destination_), ".pyl", tempPath_);
    // mkostemp creates mode 0600; the finished file gets the mode of the file it replaces, or that of an
    // ordinary new file (0666 less the process's umask).
    if (file_.IsOpen() && ::chmod(tempPath_.c_str(), FinishedFileMode(destination_)) != 0) Discard();
}

PendingFile::~PendingFile() {
    Discard();
}

bool PendingFile::Commit() {
    if (!file_.IsOpen()) return false;
    const bool closed = file_.Close();
    if (!closed || !RenameFileDurably(tempPath_, destination_)) {
        const int error = errno;
        Discard();
        errno = error;
        return false;
    }
    tempPath_.clear();
    return true;
}

void PendingFile::Discard() {
    static_cast<void>(file_.Close());  // the contents are thrown away: a failed close changes nothing
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

// ---- WorkFolder ----

WorkFolder::WorkFolder(const std::string& parent) {
    std::error_code ec;
    std::string base = parent.empty() ? std::filesystem::temp_directory_path(ec).string() : NativePath(parent);
    if (base.empty()) base = "/tmp";
    std::string pattern = base + "/pylwork-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;  // mkdtemp creates it with mode 0700
}

WorkFolder::~WorkFolder() {
    if (path_.empty() || kept_) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace plat
