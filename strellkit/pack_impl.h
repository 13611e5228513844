// The state of a StrellPack object, shared by the writer (pack_writer.cpp) and the registry
// (strell_pack.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crypt_access.h"
#include "output_file.h"
#include "pack_files.h"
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
    std::unique_ptr<OutputFile> Pack;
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

}  // namespace strell::detail

namespace strell {

// The object is exported; its state stays inside the library.
struct __attribute__((visibility("hidden"))) StrellPack::Impl {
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

    // Enciphers or deciphers (strictly) through packCrypt; throws StrellError when it fails.
    void Encrypt(std::string_view key, const detail::FileJob& job) {
        detail::CryptAccess::EncryptFile(packCrypt, key, job);
    }
    void Decrypt(std::string_view key, const detail::FileJob& job) {
        detail::CryptAccess::DecryptFile(packCrypt, key, job);
    }

    // Writer steps (pack_writer.cpp).
    void PrepareMember(detail::WriteJob& job, std::size_t index, const PackList& item, std::string_view key1,
                       std::string_view key2);
    void PrepareTable(detail::WriteJob& job, std::uint8_t headerEncryption, std::string_view key1,
                      std::string_view key2);
    void WriteHead(detail::WriteJob& job, const std::string& destPath, std::uint8_t headerEncryption);
    void CopyMember(detail::WriteJob& job, std::size_t index, const PackList& item);
    void FinishPack(detail::WriteJob& job);
    void ResetLoop();

    // Registry helpers (strell_pack.cpp).
    bool PackChecks(std::int32_t id, bool testFileCount);
    detail::RegisteredPack& Pack(std::int32_t id) { return packs[static_cast<std::size_t>(id - 1)]; }
    std::string NewExtractPath(const detail::RegisteredPack& pack);
    void ExtractMember(const detail::RegisteredPack& pack, const PackTableEntry& entry, const std::string& destPath);
};

}  // namespace strell
