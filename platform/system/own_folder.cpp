// PrepareOwnFolder: lstat for what stands at the path, an O_NOFOLLOW open of the folder, and unlinkat
// relative to that open folder.
#include "pylplatform/system/own_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "pylplatform/system/files.h"

namespace plat {

namespace {

struct FolderCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using FolderListing = std::unique_ptr<DIR, FolderCloser>;

// Removes a link or another non-folder standing at `path`, and makes the folder when none is there.
bool MakeRealFolder(const std::string& path, OwnFolderResult& result) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        if (::unlink(path.c_str()) != 0) return false;
        result.Replaced = true;
    } else if (errno != ENOENT) {
        return false;
    }
    if (::mkdir(path.c_str(), 0700) == 0) {
        result.Created = true;
        return true;
    }
    return errno == EEXIST;  // made by someone else meanwhile: the open below checks what it is
}

// Deletes the ordinary files directly inside the open folder `folderFd`; the number deleted, -1 when the
// folder cannot be listed.
int DeleteFilesIn(int folderFd) {
    const int listingFd = ::dup(folderFd);
    if (listingFd < 0) return -1;
    const FolderListing listing(::fdopendir(listingFd));
    if (!listing) {
        ::close(listingFd);
        return -1;
    }
    std::vector<std::string> victims;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            victims.push_back(name);
        }
    }
    int deleted = 0;
    for (const std::string& victim : victims) {
        if (::unlinkat(folderFd, victim.c_str(), 0) == 0) ++deleted;
    }
    return deleted;
}

}  // namespace

OwnFolderResult PrepareOwnFolder(const std::string& path) {
    OwnFolderResult result;
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (native.empty()) return result;
    const std::string parent = FolderOf(native);
    if (!parent.empty() && !MakeFolder(parent)) return result;
    if (!MakeRealFolder(native, result)) return result;

    const int folderFd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) return result;
    struct stat st {};
    if (::fstat(folderFd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
        const int deleted = DeleteFilesIn(folderFd);
        result.Ready = deleted >= 0;
        result.Deleted = result.Ready ? deleted : 0;
    }
    ::close(folderFd);
    return result;
}

}  // namespace plat
