// The state of a StrellPack object, shared by the writer (pack_writer.cpp) and the registry
// (strell_pack.cpp), and the file helpers both use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pack_format.h"
#include "pylplatform/system/files.h"
#include "pylplatform/system/random.h"
#include "status.h"
#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"

namespace strell::detail {

// One pack being written. Its prepared member files are work files of this pack: they are removed with it,
// and so is the pending pack file when it was never committed.
struct WriteJob {
    WriteJob() = default;
    ~WriteJob();
    WriteJob(const WriteJob&) = delete;
    WriteJob& operator=(const WriteJob&) = delete;

    std::vector<std::string> PreparedPaths;  // what goes into the data area for each member
    std::vector<PackTableEntry> Entries;
    std::vector<std::string> WorkFiles;  // prepared files to remove
    ByteArray StoredTable;               // the table as it goes into the pack
    std::int64_t DataPosition = 0;       // next Offset while preparing, next write offset while copying
    std::unique_ptr<plat::PendingFile> Pack;
};

// A registered pack.
struct RegisteredPack {
    std::string FilePath;
    std::string TempDirPath;
    PackHead Head;
    std::string AlphaKey1;  // key letters
    std::string AlphaKey2;
    std::vector<PackTableEntry> Entries;
    std::vector<bool> Available;
    std::vector<std::string> AvailablePath;
    bool CleanedUp = false;
};

// Stepwise writing: 0 not initialised, 1 preparing members, 2 preparing the table, 3 writing the head and
// table, 4 copying member data, 5 completed.
struct PackLoopState {
    int Stage = 0;
    std::size_t FileIndex = 0;
    std::unique_ptr<WriteJob> Job;
};

// Removes the named work files when it goes out of scope.
class WorkFileGuard {
public:
    explicit WorkFileGuard(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    ~WorkFileGuard();
    WorkFileGuard(const WorkFileGuard&) = delete;
    WorkFileGuard& operator=(const WorkFileGuard&) = delete;

private:
    std::vector<std::string> paths_;
};

// Whole small files (tables) and byte ranges.
ByteArray ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const ByteArray& bytes);
// Copies `count` bytes at `offset` of `in` to `out` from `outOffset` on, in pieces.
void CopyRange(const plat::File& in, std::int64_t offset, std::int64_t count, plat::File& out, std::int64_t outOffset);

// The last status line of a failed cipher call, without its failure suffix, for an unexpected-error line.
std::string CryptFailure(const StrellCrypt& crypt);

}  // namespace strell::detail

namespace strell {

struct StrellPack::Impl {
    detail::StatusText status;
    std::int32_t lastFileIndex = -1;
    std::vector<detail::RegisteredPack> packs;  // pack id n is packs[n - 1]
    StrellCrypt packCrypt;
    plat::Random random = plat::Random::FromClock();
    detail::PackLoopState loop;
    std::int32_t unpackLoopIndex = 0;
    std::optional<plat::WorkFolder> work;

    // The object's private work folder, made on first use.
    const std::string& WorkPath();
    std::string WorkFile(std::string_view name) { return WorkPath() + "/" + std::string(name); }
    std::string MakeRandomFileName(int count);

    // Enciphers or deciphers through packCrypt; throws when it fails.
    void Encrypt(std::string_view key, const std::string& source, const std::string& dest);
    void Decrypt(std::string_view key, const std::string& source, const std::string& dest);

    // Writer steps (pack_writer.cpp).
    void PrepareMember(detail::WriteJob& job, std::size_t index, const PackList& item, std::string_view key1,
                       std::string_view key2);
    void PrepareTable(detail::WriteJob& job, std::uint8_t headerEncryption, std::string_view key1,
                      std::string_view key2);
    void WriteHead(detail::WriteJob& job, const std::string& destPath, std::uint8_t headerEncryption);
    void CopyMember(detail::WriteJob& job, std::size_t index);
    void FinishPack(detail::WriteJob& job);
    void ResetLoop();

    // Registry helpers (strell_pack.cpp).
    bool PackChecks(std::int32_t id, bool testFileCount);
    detail::RegisteredPack& Pack(std::int32_t id) { return packs[static_cast<std::size_t>(id - 1)]; }
    std::string NewExtractPath(const detail::RegisteredPack& pack);
    void ExtractMember(const detail::RegisteredPack& pack, const PackTableEntry& entry, const std::string& destPath);
};

}  // namespace strell
