// File-system helpers of the platform layer: existence tests, lengths, byte access at offsets,
// copies, deletes (one file, or by name pattern inside one folder) and private work folders.
// Paths are UTF-8 text; a backslash in a path is taken as a folder separator (see NativePath).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pylplatform/export.h"

namespace plat {

// Turns a path that may carry '\' separators (names read from data files) into a Linux path.
PLAT_API std::string NativePath(std::string_view path);

PLAT_API bool IsRegularFile(const std::string& path);  // an ordinary file (symbolic links followed)
PLAT_API bool IsFolder(const std::string& path);
PLAT_API std::int64_t FileLength(const std::string& path);  // -1 when there is no ordinary file
PLAT_API bool DeleteFile(const std::string& path);          // true when the file is gone afterwards
[[nodiscard]] PLAT_API bool CopyFile(const std::string& from, const std::string& to);  // replaces `to`
[[nodiscard]] PLAT_API bool RenameFile(const std::string& from,
                                       const std::string& to);  // atomic replace within one file system
// RenameFile for a finished file that must survive a power loss: its contents reach the disk before the rename
// and the new folder entry after it. False, with nothing renamed, when the contents cannot be flushed or the
// rename fails; once renamed the result is true, also where the file system cannot flush a folder.
[[nodiscard]] PLAT_API bool RenameFileDurably(const std::string& from, const std::string& to);
[[nodiscard]] PLAT_API bool MakeFolder(const std::string& path);  // true when the folder exists afterwards
// True when both paths name one existing file (the same device and inode), whatever their spelling.
PLAT_API bool IsSameFile(const std::string& a, const std::string& b);

// Deletes the ordinary files directly inside `folder` whose names match the shell-style `pattern`
// ('*', '?', '[...]'). Patterns with a '/' are refused. Returns the number of files deleted, -1 on error.
PLAT_API int DeleteMatching(const std::string& folder, std::string_view pattern);

// Folder part of a path ("" when there is none) and the name part.
PLAT_API std::string FolderOf(std::string_view path);
PLAT_API std::string NameOf(std::string_view path);

// An open file with reads and writes at explicit offsets. Move-only; closes itself.
class PLAT_API File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    [[nodiscard]] static File OpenRead(const std::string& path);
    [[nodiscard]] static File CreateTruncate(const std::string& path);  // create or empty, for writing and reading
    [[nodiscard]] static File OpenReadWrite(const std::string& path);   // create if missing, keep the contents
    // Creates a new file with a unique name in `folder` (mode 0600); its path lands in `createdPath`.
    [[nodiscard]] static File CreateUniqueIn(const std::string& folder, std::string_view prefix,
                                             std::string& createdPath);

    bool IsOpen() const { return fd_ >= 0; }
    std::int64_t Length() const;  // -1 on error
    // Reads up to `count` bytes at `offset`; returns the number read (short only at the end), -1 on error.
    [[nodiscard]] std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;
    [[nodiscard]] bool ReadExactlyAt(std::int64_t offset, void* buffer, std::size_t count) const;
    [[nodiscard]] bool WriteAt(std::int64_t offset, const void* data, std::size_t count);
    [[nodiscard]] bool Truncate(std::int64_t length);
    [[nodiscard]] bool Sync();
    [[nodiscard]] bool Close();  // false when a buffered write failed

private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// A file written under a temporary name beside its destination and put in place by Commit, which renames
// it over whatever the destination held (RenameFileDurably). Until then the destination is untouched; a PendingFile
// that is destroyed or discarded without a commit removes its temporary file, so a failed write leaves nothing.
class PLAT_API PendingFile {
public:
    explicit PendingFile(const std::string& destination);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    File& Out() { return file_; }
    const std::string& Destination() const { return destination_; }
    [[nodiscard]] bool
    Commit();        // closes the file and renames it over the destination; false (and discarded) on failure
    void Discard();  // closes and removes the temporary file

private:
    std::string destination_;
    std::string tempPath_;
    File file_;
};

// A private folder (mode 0700) created under `parent` (default: the system's temporary folder),
// removed with its contents when the object is destroyed.
class PLAT_API WorkFolder {
public:
    explicit WorkFolder(const std::string& parent = "");
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool IsValid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }  // no trailing separator
    void Keep() { kept_ = true; }                      // leaves the folder and its contents on disk

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace plat
