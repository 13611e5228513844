// StrellPack: writes pack files (many members in one file, with an optionally enciphered file table and
// members enciphered with one or two key letters), registers them, makes single members available by
// reference name, and cleans them up again. Every member reports through the object's status text, as
// StrellCrypt does.
//
// Work files (the stages of enciphering and deciphering) live in a private folder of the object (mode 0700)
// that is removed with it; a pack file or an extracted member is written under a temporary name beside its
// destination and only replaces an existing file when the call succeeds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "strellkit/export.h"
#include "strellkit/strell_crypt.h"

namespace strell {

// One file to pack.
struct PackList {
    std::string FilePath;         // the source file
    std::string ReferenceName;    // the name it is found by in the pack (20 bytes at most are kept)
    std::uint8_t Encryption = 0;  // 1: key 1; 2: key 1, then key 2; anything else: stored plain
};

// The rules the pack reader applies to reference names: a name is stored cut to 20 bytes or padded with
// spaces, and a requested name finds the first stored one with the same key: the name without the spaces
// around it, with the letters A to Z in lower case.
STRELL_API std::string StoredReferenceName(std::string_view name);
STRELL_API std::string ReferenceNameKey(std::string_view name);

// One entry of a pack's file table.
struct PackTableEntry {
    std::string ReferenceName;  // 20 bytes, padded with spaces
    std::int32_t Offset = 0;    // the member's first byte in the data area, counted from 1
    std::int32_t Length = 0;    // bytes of the member's stored form
    std::uint8_t Encryption = 0;
};

class STRELL_API StrellPack {
public:
    StrellPack();  // seeds the object's random source from the clock
    ~StrellPack();
    StrellPack(const StrellPack&) = delete;
    StrellPack& operator=(const StrellPack&) = delete;

    const std::string& GetLastOpDesc() const;
    // True when the last call did what it was asked: it ended with the success line, "Request completed
    // successfully." or, for a stepwise member, the line of a step done ("Initialized.", "File Unpacked: ...",
    // "Completed."...). False after a refused or failed call, after CleanUpFile of a member that is not
    // available ("no action taken"), and before the first call.
    [[nodiscard]] bool Succeeded() const;
    // Progress of the stepwise members: the index of the member last handled.
    std::int32_t GetLastFileIndex() const;

    // Writes a pack of the listed files to destPath. alphaKey1 receives the key letter it was turned into.
    void PackFilesFull(const std::vector<PackList>& fileList, const std::string& destPath,
                       std::uint8_t headerEncryption, std::string& alphaKey1, std::string_view alphaKey2 = "A");
    // The same work, one step per call: call once with initialize true, then with false until the status
    // text reads "Completed.". The pack appears at destPath with the last member's step.
    void PackFilesInLoop(bool initialize, const std::vector<PackList>& fileList, const std::string& destPath,
                         std::uint8_t headerEncryption, std::string& alphaKey1, std::string_view alphaKey2 = "A");

    // Checks a pack file, reads its table and returns its new pack id (1, 2, ...), or -1.
    std::int32_t RegisterPackFile(const std::string& filePath, const std::string& tempDirPath,
                                  std::string_view alphaKey1, std::string_view alphaKey2 = "A");
    // Extracts one member, found by its reference name (spaces around it and letter case do not count).
    void MakeFileAvailable(std::int32_t packFileId, std::string_view fileRefName, const std::string& destPath);
    // The path of the extracted member, extracting it into the pack's temporary folder first when needed;
    // "" on failure.
    std::string GetFilePath(std::int32_t packFileId, std::string_view fileRefName);
    void CleanUpFile(std::int32_t packFileId, std::string_view fileRefName);
    void UnPackFilesFull(std::int32_t packFileId);
    void UnPackFilesInLoop(bool initialize, std::int32_t packFileId);
    std::int32_t GetPackFileCount(std::int32_t packFileId);
    // Deletes every extracted member and retires the id; the caller's id becomes -1.
    void CleanUpPackFile(std::int32_t& packFileId);

    // The file table of a registered pack that is not cleaned up, in pack order; empty otherwise. Reads
    // nothing from disk and leaves the status text alone.
    std::vector<PackTableEntry> GetPackEntries(std::int32_t packFileId) const;

    // Passed on to the object's own StrellCrypt, which calls it once per cipher block or chunk.
    void SetProgressCallback(ProgressCallback callback);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace strell
