// StrellPack: the object, its registry of pack files, and the extraction and clean-up of their members.
#include "strellkit/strell_pack.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

#include "pack_impl.h"

namespace strell {

using detail::RegisteredPack;
using detail::StrellError;

namespace {

// RegisterPackFile reports this one text for an unsound head, a table that does not decipher, and
// a table that does not decode or match the data area, so the text alone does not tell a caller
// which check failed.
constexpr std::string_view kInvalidHeader = "Pack File contains invalid header information -- operation failed.";

// The first entry whose name matches, or -1.
int FindEntry(const RegisteredPack& pack, std::string_view name) {
    // Entries are tried in table order, so when two names match, the lower index wins.
    for (std::size_t i = 0; i < pack.Entries.size(); ++i) {
        if (detail::NamesMatch(name, pack.Entries[i].ReferenceName)) return static_cast<int>(i);
    }
    return -1;
}

// The trimmed name is only used in messages; lookups compare the untrimmed ReferenceName through
// NamesMatch.
std::string MemberName(const PackTableEntry& entry) {
    return std::string(detail::TrimSpaces(entry.ReferenceName));
}

}  // namespace

// ---- The object ----

StrellPack::StrellPack() : impl_(std::make_unique<Impl>()) {}
StrellPack::~StrellPack() = default;

// The text belongs to the object's status, which the next operation clears, so copy it if it must
// outlive that call.
const std::string& StrellPack::GetLastOpDesc() const {
    return impl_->status.Text();
}

bool StrellPack::Succeeded() const {
    return impl_->status.Succeeded();
}

// Set by UnPackFilesInLoop: 0 after its initialize call, then the 1-based position of the member
// last tried.
std::int32_t StrellPack::GetLastFileIndex() const {
    return impl_->lastFileIndex;
}

void StrellPack::SetProgressCallback(ProgressCallback callback) {
    impl_->packCrypt.SetProgressCallback(std::move(callback));
}

// The folder is made on first use and reused afterwards. An invalid one is dropped before the
// throw, so a later call tries again and does not find the same failed object.
const std::string& StrellPack::Impl::WorkPath() {
    if (!work) work.emplace();
    if (!work->IsValid()) {
        work.reset();
        throw detail::SystemError("cannot create a private work folder");
    }
    return work->Path();
}

std::string StrellPack::Impl::MakeRandomFileName(int count) {
    std::string name;
    // Each character is 'A' plus a drawn offset, so a draw of 2 gives 'C'.
    for (int i = 0; i < count; ++i) name += static_cast<char>('A' + random.Range(0, 25));
    return name;
}

// ---- Registration ----

std::int32_t StrellPack::RegisterPackFile(const std::string& filePath, const std::string& tempDirPath,
                                          std::string_view alphaKey1, std::string_view alphaKey2) {
    Impl& d = *impl_;
    d.status.Clear();
    if (filePath.empty()) {
        d.status.Add("Pack File parameter was null -- operation failed.");
        return -1;
    }
    if (!plat::IsRegularFile(filePath)) {
        d.status.Add("Pack File not found -- operation failed.");
        return -1;
    }
    if (!plat::IsFolder(tempDirPath) && !plat::IsRegularFile(tempDirPath)) {
        d.status.Add("Temp Dir not found -- operation failed.");
        return -1;
    }
    RegisteredPack pack;
    pack.FilePath = filePath;
    pack.TempDirPath = tempDirPath;
    // Each key is kept as a string of exactly one character, the one ApplyKeyRule returns.
    pack.AlphaKey1 = std::string(1, detail::ApplyKeyRule(alphaKey1, "AlphaKey1", d.status));
    pack.AlphaKey2 = std::string(1, detail::ApplyKeyRule(alphaKey2, "AlphaKey2", d.status));
    try {
        // Nothing in the file is trusted: the head alone must be sound before anything else is read or
        // allocated, and the table must then describe the data area exactly.
        errno = 0;
        const plat::File in = plat::File::OpenRead(filePath);
        if (!in.IsOpen()) throw detail::SystemError("cannot open the pack file '" + filePath + "'");
        const std::int64_t fileLength = in.Length();
        std::uint8_t headBytes[detail::kPackHeadLength] = {};
        // The order matters: the length test keeps short files from being read, and HeadIsSound
        // only sees bytes that were really read. A failed read here counts as an invalid header,
        // while a failed read of the table below is thrown as a system error.
        if (fileLength < detail::kPackHeadLength || !in.ReadExactlyAt(0, headBytes, sizeof headBytes) ||
            !detail::HeadIsSound(headBytes, fileLength)) {
            d.status.Add(kInvalidHeader);
            return -1;
        }
        pack.Head = detail::DecodeHead(headBytes);
        // The file is laid out as head, table, data; member offsets are relative to this point.
        const std::int64_t dataStart = detail::kPackHeadLength + pack.Head.HeaderLength;
        ByteArray table(static_cast<std::size_t>(pack.Head.HeaderLength));
        if (!in.ReadExactlyAt(detail::kPackHeadLength, table.data(), table.size())) {
            throw detail::SystemError("cannot read the pack file '" + filePath + "'");
        }
        // Value 1 means one pass with AlphaKey1, value 2 means AlphaKey2 and then AlphaKey1. With
        // any other value the table is used just as it was read.
        if (pack.Head.HeaderEncryption == 1 || pack.Head.HeaderEncryption == 2) {
            // The table's stages pass through work files; none of them stays after the call. A table that
            // does not decipher under the keys is damaged (or the keys are wrong); any other failure, a full
            // disk for one, is reported as itself.
            const std::string stored = d.WorkFile(detail::kStoredTable);
            const std::string middle = d.WorkFile(detail::kTableMiddle);
            const std::string plain = d.WorkFile(detail::kPlainTable);
            // Set up before the first write, so that the early return and the exceptions below
            // also pass through its clean-up.
            const detail::WorkFileGuard guard({stored, middle, plain});
            const std::string label = "the file table of '" + filePath + "'";
            detail::WriteWholeFile(stored, table, label);
            try {
                if (pack.Head.HeaderEncryption == 1) {
                    d.Decrypt(pack.AlphaKey1, {stored, plain, label, label});
                } else {
                    // The AlphaKey2 layer comes off first, and its result in the middle file is
                    // the input of the AlphaKey1 pass. Swapping the two would feed each pass the
                    // wrong data.
                    d.Decrypt(pack.AlphaKey2, {stored, middle, label, label});
                    d.Decrypt(pack.AlphaKey1, {middle, plain, label, label});
                }
            } catch (const StrellError& error) {
                // The rethrow leaves this inner handler for the outer one, which adds the error's
                // own line and returns -1.
                if (error.Number() != static_cast<int>(std::errc::bad_message)) throw;
                d.status.Add(kInvalidHeader);
                return -1;
            }
            table = detail::ReadWholeFile(plain, label);
        }
        // DecodeTable has to run first, since it fills the entries that TableDescribesData
        // compares with the bytes left after head and table.
        if (!detail::DecodeTable(table, static_cast<std::size_t>(pack.Head.FileCount), pack.Entries) ||
            !detail::TableDescribesData(pack.Entries, fileLength - dataStart)) {
            d.status.Add(kInvalidHeader);
            return -1;
        }
        // Available and AvailablePath run parallel to Entries: index i means the same member in
        // all three, so they must change size together.
        pack.Available.assign(pack.Entries.size(), false);
        pack.AvailablePath.assign(pack.Entries.size(), std::string());
        // The pack joins the registry only after every check has passed, so a failed registration
        // leaves the registry and its ids as they were.
        d.packs.push_back(std::move(pack));
        d.status.Succeed();
        // The id is the 1-based position in packs: the first pack gets 1, the second 2.
        return static_cast<std::int32_t>(d.packs.size());
    } catch (const std::exception& error) {
        d.status.Add(detail::UnexpectedErrorLine(error));
        return -1;
    }
}

// ---- Extraction ----

bool StrellPack::Impl::PackChecks(std::int32_t id, bool testFileCount) {
    if (packs.empty()) {
        status.Add("There are no Pack Files Registered -- operation failed.");
        return false;
    }
    // With two packs registered, ids 1 and 2 pass while 0 and 3 fail. This must come before the
    // tests below, which index the registry with the id.
    if (id < 1 || id > static_cast<std::int32_t>(packs.size())) {
        status.Add("Invalid Pack File ID -- operation failed.");
        return false;
    }
    // Callers that can work with an empty pack, such as GetPackFileCount, pass false.
    // Head.FileCount survives a clean-up, so a cleaned pack that had members gets past this test
    // and is reported by the next one.
    if (testFileCount && Pack(id).Head.FileCount < 1) {
        status.Add("Requested Pack File contains no files -- operation failed.");
        return false;
    }
    if (Pack(id).CleanedUp) {
        status.Add(
            "Requested Pack File has already been cleaned up ... needs to be re-registered -- operation failed.");
        return false;
    }
    return true;
}

// Only a name is chosen here, such as "/tmp/QWERTYUI.qtd" for the folder "/tmp"; the file itself
// appears when ExtractMember writes it.
std::string StrellPack::Impl::NewExtractPath(const RegisteredPack& pack) {
    // A name that is already taken is drawn again; the separator is always added.
    std::string path;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        path = pack.TempDirPath + "/" + MakeRandomFileName(8) + ".qtd";
        if (!plat::IsRegularFile(path) && !plat::IsFolder(path)) break;
    }
    return path;
}

// Failures leave as exceptions; the status and the Available record are left to the caller,
// MakeFileAvailable.
void StrellPack::Impl::ExtractMember(const RegisteredPack& pack, const PackTableEntry& entry,
                                     const std::string& destPath) {
    const std::string name = MemberName(entry);
    const std::string packLabel = "the pack file '" + pack.FilePath + "'";
    const std::string destLabel = "the member '" + name + "' at '" + destPath + "'";
    if (destPath.empty()) {
        throw StrellError(static_cast<int>(std::errc::no_such_file_or_directory),
                          "the destination path of the member '" + name + "' is empty");
    }
    // Cleared so that an error number left by an earlier call is not taken for the cause of a
    // failed open.
    errno = 0;
    const plat::File in = plat::File::OpenRead(pack.FilePath);
    if (!in.IsOpen()) throw detail::SystemError("cannot open " + packLabel);
    // Offsets count from 1. With head and table taking 500 bytes together, Offset 1 starts at byte
    // 500 and Offset 11 at byte 510.
    const std::int64_t start = detail::kPackHeadLength + pack.Head.HeaderLength + entry.Offset - 1;
    // The table was checked at registration, but the file is opened anew here and may have become
    // shorter. A member may end exactly at the end of the file: start 510 with length 20 needs 530
    // bytes, and 529 throws.
    if (start + entry.Length > in.Length()) {
        throw detail::DataError(packLabel + " ends inside the member '" + name + "'");
    }
    const std::string memberLabel = "the member '" + name + "' in " + packLabel;
    if (entry.Encryption != 1 && entry.Encryption != 2) {
        detail::OutputFile out(destPath, destLabel);
        detail::CopyRange(in, start, entry.Length, out.Out(), 0, memberLabel, destLabel);
        // Reached only when the whole range was copied, since a failed copy throws before it.
        out.Commit();
        return;
    }
    // Decrypt works from file to file, so the member's stored bytes are first cut out of the pack
    // into a work file of their own.
    const std::string stored = WorkFile(detail::kMemberStored);
    const std::string middle = WorkFile(detail::kMemberMiddleRead);
    const detail::WorkFileGuard guard({stored, middle});
    const std::string storedLabel = "the stored member '" + name + "'";
    {
        // The enclosing block ends the life of the output file before Decrypt reads the same path.
        errno = 0;
        plat::File out = plat::File::CreateTruncate(stored);
        if (!out.IsOpen()) throw detail::SystemError("cannot create a work file for the member '" + name + "'");
        detail::CopyRange(in, start, entry.Length, out, 0, memberLabel, storedLabel);
    }
    if (entry.Encryption == 1) {
        Decrypt(pack.AlphaKey1, {stored, destPath, memberLabel, destLabel});
    } else {
        // The same key order as for the file table, with the middle file between the two passes.
        Decrypt(pack.AlphaKey2, {stored, middle, memberLabel, storedLabel});
        Decrypt(pack.AlphaKey1, {middle, destPath, memberLabel, destLabel});
    }
}

void StrellPack::MakeFileAvailable(std::int32_t packFileId, std::string_view fileRefName, const std::string& destPath) {
    Impl& d = *impl_;
    d.status.Clear();
    if (!d.PackChecks(packFileId, true)) return;
    RegisteredPack& pack = d.Pack(packFileId);
    const int index = FindEntry(pack, fileRefName);
    if (index < 0) {
        d.status.Add("File Reference Name '" + std::string(fileRefName) +
                     "' not found in Pack File -- operation failed.");
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    try {
        d.ExtractMember(pack, pack.Entries[i], destPath);
        // Recorded only after ExtractMember has returned, so an extraction that throws leaves flag
        // and path as they were.
        pack.Available[i] = true;
        pack.AvailablePath[i] = destPath;
        d.status.Succeed();
    } catch (const std::exception& error) {
        d.status.Add(detail::UnexpectedErrorLine(error));
    }
}

std::string StrellPack::GetFilePath(std::int32_t packFileId, std::string_view fileRefName) {
    Impl& d = *impl_;
    d.status.Clear();
    if (!d.PackChecks(packFileId, true)) return {};
    const int index = FindEntry(d.Pack(packFileId), fileRefName);
    if (index < 0) {
        d.status.Add("File Reference Name of '" + std::string(fileRefName) +
                     "'not found in Pack File -- operation failed.");
        return {};
    }
    const auto i = static_cast<std::size_t>(index);
    // The first request extracts the member under a random name; later requests return the
    // recorded path without extracting again.
    if (!d.Pack(packFileId).Available[i]) {
        MakeFileAvailable(packFileId, fileRefName, d.NewExtractPath(d.Pack(packFileId)));
        // MakeFileAvailable leaves its own status behind. It is dropped here, and the flag tested
        // next decides the outcome, so a failure shows as the general line below and not as its
        // detailed cause.
        d.status.Clear();
    }
    if (!d.Pack(packFileId).Available[i]) {
        d.status.Add("Problems with making file available -- operation failed.");
        return {};
    }
    d.status.Succeed();
    return d.Pack(packFileId).AvailablePath[i];
}

void StrellPack::CleanUpFile(std::int32_t packFileId, std::string_view fileRefName) {
    Impl& d = *impl_;
    d.status.Clear();
    if (!d.PackChecks(packFileId, true)) return;
    RegisteredPack& pack = d.Pack(packFileId);
    const int index = FindEntry(pack, fileRefName);
    if (index < 0) {
        d.status.Add("File Reference Name not found in Pack File -- operation failed.");
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    if (!pack.Available[i]) {
        d.status.Add("File not currently available -- no action taken.");
        return;
    }
    // A file someone else already deleted counts as cleaned up.
    if (!plat::DeleteFile(pack.AvailablePath[i])) {
        // Flag and path are kept on a failed delete, so the clean-up can be called again for the
        // same member.
        d.status.Add(detail::UnexpectedErrorLine(detail::SystemError("cannot delete '" + pack.AvailablePath[i] + "'")));
        return;
    }
    // Path and flag are reset together; the next GetFilePath then extracts the member afresh under
    // a new name.
    pack.AvailablePath[i].clear();
    pack.Available[i] = false;
    d.status.Succeed();
}

// ---- Whole packs ----

void StrellPack::UnPackFilesFull(std::int32_t packFileId) {
    Impl& d = *impl_;
    d.status.Clear();
    if (!d.PackChecks(packFileId, true)) return;
    try {
        // A member that cannot be extracted stays unavailable; its failure line is kept and the call fails.
        std::vector<std::string> failures;
        // The loop walks a copy of the entries, independent of the registry that MakeFileAvailable
        // works on.
        const std::vector<PackTableEntry> entries = d.Pack(packFileId).Entries;
        for (const auto& entry : entries) {
            MakeFileAvailable(packFileId, entry.ReferenceName, d.NewExtractPath(d.Pack(packFileId)));
            // The line is saved at once because the status is cleared for each member. If the
            // second of three members fails, the other two are still extracted and the call ends
            // with that one line.
            if (!d.status.Succeeded()) failures.emplace_back(d.status.LastLine());
            d.status.Clear();
        }
        for (const auto& line : failures) d.status.Add(line);
        if (failures.empty()) d.status.Succeed();
    } catch (const std::exception& error) {
        d.status.Add(detail::UnexpectedErrorLine(error));
    }
}

// Call once with initialize set, then repeatedly without it. Each such call tries one member,
// until the status reads "Completed."
void StrellPack::UnPackFilesInLoop(bool initialize, std::int32_t packFileId) {
    Impl& d = *impl_;
    d.status.Clear();
    if (initialize) {
        if (!d.PackChecks(packFileId, true)) return;
        // One position serves the whole object and not each pack, so initializing for another pack
        // restarts the count for a loop already under way.
        d.unpackLoopIndex = 0;
        d.lastFileIndex = 0;
        d.status.Succeed("Initialized.");
        return;
    }
    try {
        // This branch makes its own test in place of PackChecks, and the throw ends in the handler
        // below as a status line. The range tests come first because Pack must not be given an id
        // outside the registry.
        if (packFileId < 1 || packFileId > static_cast<std::int32_t>(d.packs.size()) || d.Pack(packFileId).CleanedUp) {
            throw StrellError(static_cast<int>(std::errc::invalid_argument),
                              "pack file id " + std::to_string(packFileId) + " is not registered or was cleaned up");
        }
        const RegisteredPack& pack = d.Pack(packFileId);
        // For three members, positions 0, 1 and 2 extract and the fourth call ends here, with
        // lastFileIndex still at 3.
        if (d.unpackLoopIndex >= static_cast<std::int32_t>(pack.Entries.size())) {
            d.status.Succeed("Completed.");
            return;
        }
        const std::string name = pack.Entries[static_cast<std::size_t>(d.unpackLoopIndex)].ReferenceName;
        MakeFileAvailable(packFileId, name, d.NewExtractPath(pack));
        const bool extracted = d.status.Succeeded();
        // Copied before the Clear that follows, since the line belongs to the status.
        const std::string failure(d.status.LastLine());
        d.status.Clear();
        if (extracted) {
            d.status.Succeed("File Unpacked: " + name);
        } else {
            d.status.Add(failure);
        }
        // The position moves on after a failure too, so a member that cannot be extracted does not
        // hold up the loop.
        ++d.unpackLoopIndex;
        d.lastFileIndex = d.unpackLoopIndex;
    } catch (const std::exception& error) {
        d.status.Add(detail::UnexpectedErrorLine(error));
    }
}

std::int32_t StrellPack::GetPackFileCount(std::int32_t packFileId) {
    Impl& d = *impl_;
    d.status.Clear();
    // Returns 0 both for a failed check and for a pack without members; the status tells the two
    // apart.
    if (!d.PackChecks(packFileId, false)) return 0;
    d.status.Succeed("Request completed successfully.");
    return d.Pack(packFileId).Head.FileCount;
}

void StrellPack::CleanUpPackFile(std::int32_t& packFileId) {
    Impl& d = *impl_;
    d.status.Clear();
    if (!d.PackChecks(packFileId, false)) return;
    try {
        RegisteredPack& pack = d.Pack(packFileId);
        for (std::size_t i = 0; i < pack.Entries.size(); ++i) {
            if (!pack.Available[i]) continue;
            CleanUpFile(packFileId, pack.Entries[i].ReferenceName);
            // The outcome of each single clean-up is dropped, so one member's failure does not
            // stop the others or show in the final status.
            d.status.Clear();
        }
        pack.Entries.clear();
        pack.Available.clear();
        pack.AvailablePath.clear();
        // The slot stays in the registry, so the ids of other packs do not shift; PackChecks
        // refuses this one from now on.
        pack.CleanedUp = true;
        // The caller's own variable is overwritten, and only now, because the loop above still
        // needed the id.
        packFileId = -1;
        d.status.Succeed();
    } catch (const std::exception& error) {
        d.status.Add(detail::UnexpectedErrorLine(error));
    }
}

// Leaves the status untouched, so an id out of range simply gives an empty list, the same as a
// cleaned-up pack.
std::vector<PackTableEntry> StrellPack::GetPackEntries(std::int32_t packFileId) const {
    if (packFileId < 1 || packFileId > static_cast<std::int32_t>(impl_->packs.size())) return {};
    return impl_->Pack(packFileId).Entries;  // empty once cleaned up
}

}  // namespace strell
