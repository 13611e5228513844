// The pack writers of StrellPack: PackFilesFull in one call, PackFilesInLoop one step per call.
#include <cerrno>
#include <cstdint>
#include <exception>
#include <string>
#include <system_error>

#include "pack_impl.h"

namespace strell {

using detail::StrellError;
using detail::WriteJob;

namespace {

std::string MemberLabel(const PackList& item) {
    return "the file '" + item.FilePath + "' of the member '" + item.ReferenceName + "'";
}

// PackHead stores the member count in 16 signed bits, so a longer list could not be recorded. The
// empty-list check also matters to PackFilesInLoop, whose first preparing step reads fileList[0]
// straight away.
void CheckFileList(const std::vector<PackList>& fileList) {
    if (fileList.empty()) throw StrellError(static_cast<int>(std::errc::invalid_argument), "the file list is empty");
    if (fileList.size() > detail::kMaxMembers) {
        throw StrellError(static_cast<int>(std::errc::value_too_large),
                          "the file list holds more than " + std::to_string(detail::kMaxMembers) + " files");
    }
}

// Takes a negative length to mean that the file could not be found. The path is used just for the
// message, so PrepareMember can measure an enciphered work file and still name the caller's file.
std::int32_t CheckedLength(std::int64_t length, const std::string& path) {
    if (length < 0) {
        throw StrellError(static_cast<int>(std::errc::no_such_file_or_directory),
                          "cannot find the file '" + path + "'");
    }
    if (length > INT32_MAX) {
        throw StrellError(static_cast<int>(std::errc::file_too_large), "the file '" + path + "' is too large to pack");
    }
    return static_cast<std::int32_t>(length);
}

}  // namespace

namespace detail {

// Runs after success and failure alike. It goes by WorkFiles and not by PreparedPaths, because the
// latter also holds the caller's own files for members that are packed without encryption.
WriteJob::~WriteJob() {
    for (const auto& path : WorkFiles) plat::DeleteFile(path);
}

}  // namespace detail

// Encryption 1 makes one pass with key1 and 2 makes a pass with key1 and then one with key2; with
// other values the member is packed straight from its own path. Members must be prepared in index
// order, as DataPosition carries the running offset: lengths 100 and 50 get Offsets 1 and 101 and
// leave DataPosition at 151.
void StrellPack::Impl::PrepareMember(WriteJob& job, std::size_t index, const PackList& item, std::string_view key1,
                                     std::string_view key2) {
    std::string prepared = item.FilePath;
    if (item.Encryption == 1 || item.Encryption == 2) {
        // Draws again while the name is taken, so one member's prepared file does not overwrite
        // another's.
        do {
            prepared = WorkFile(MakeRandomFileName(8) + ".qcd");
        } while (plat::IsRegularFile(prepared));
        // Recorded before enciphering starts, so that the destructor of the job also covers this
        // path when Encrypt throws.
        job.WorkFiles.push_back(prepared);
        const std::string source = MemberLabel(item);
        const std::string stored = "the enciphered member '" + item.ReferenceName + "'";
        if (item.Encryption == 1) {
            Encrypt(key1, {item.FilePath, prepared, source, stored});
        } else {
            // The result of the first pass has a fixed name shared by the members, which works
            // because it is needed just until the second pass has read it.
            const std::string stage = WorkFile(detail::kMemberMiddleWrite);
            const detail::WorkFileGuard guard({stage});
            Encrypt(key1, {item.FilePath, stage, source, stored});
            Encrypt(key2, {stage, prepared, stored, stored});
        }
    }
    PackTableEntry& entry = job.Entries[index];
    entry.ReferenceName = detail::StoredName(item.ReferenceName);
    entry.Encryption = item.Encryption;
    // Measures what goes into the data area, so an enciphered member is entered with its
    // enciphered length.
    entry.Length = CheckedLength(plat::FileLength(prepared), item.FilePath);
    // DataPosition is 64 bits wide, so the sum cannot wrap before it is compared: 2147483000 +
    // 1000 gives 2147484000, which is over 2147483647 and throws.
    if (job.DataPosition + entry.Length > INT32_MAX) {
        throw StrellError(static_cast<int>(std::errc::file_too_large), "the pack would grow past 2 GiB");
    }
    // Offsets count from 1 within the data area; they are not positions in the pack file.
    entry.Offset = static_cast<std::int32_t>(job.DataPosition);
    job.DataPosition += entry.Length;
    job.PreparedPaths[index] = prepared;
}

// Needs the finished entries, so it must follow the last PrepareMember. It leaves the result in
// StoredTable, whose size WriteHead needs for the head.
void StrellPack::Impl::PrepareTable(WriteJob& job, std::uint8_t headerEncryption, std::string_view key1,
                                    std::string_view key2) {
    // The table passes through work files like a member; none of them stays once the stored form is read.
    const std::string plain = WorkFile(detail::kPlainTable);
    const std::string middle = WorkFile(detail::kTableMiddle);
    const std::string stored = WorkFile(detail::kStoredTable);
    const detail::WorkFileGuard guard({plain, middle, stored});
    const std::string label = "the file table";
    const ByteArray table = detail::EncodeTable(job.Entries);
    if (headerEncryption != 1 && headerEncryption != 2) {
        job.StoredTable = table;
        return;
    }
    detail::WriteWholeFile(plain, table, label);
    if (headerEncryption == 1) {
        Encrypt(key1, {plain, stored, label, label});
    } else {
        Encrypt(key1, {plain, middle, label, label});
        Encrypt(key2, {middle, stored, label, label});
    }
    job.StoredTable = detail::ReadWholeFile(stored, label);
}

// Starts the pack file with the head and puts the stored table right behind it. The file stays
// pending until FinishPack commits it.
void StrellPack::Impl::WriteHead(WriteJob& job, const std::string& destPath, std::uint8_t headerEncryption) {
    if (destPath.empty()) {
        throw StrellError(static_cast<int>(std::errc::no_such_file_or_directory), "the pack file path is empty");
    }
    detail::PackHead head;
    // The cast keeps the value because CheckFileList limited the list to 32767 members.
    head.FileCount = static_cast<std::int16_t>(job.Entries.size());
    head.HeaderLength = static_cast<std::int32_t>(job.StoredTable.size());  // 32767 entries at most
    head.HeaderEncryption = headerEncryption;
    const std::string label = "the pack file '" + destPath + "'";
    job.Pack = std::make_unique<detail::OutputFile>(destPath, label);
    const ByteArray bytes = detail::EncodeHead(head);
    // SystemError reads errno, so a stale value from earlier work must not be reported as the
    // reason for this failure.
    errno = 0;
    if (!job.Pack->Out().WriteAt(0, bytes.data(), bytes.size()) ||
        !job.Pack->Out().WriteAt(detail::kPackHeadLength, job.StoredTable.data(), job.StoredTable.size())) {
        throw detail::SystemError("cannot write " + label);
    }
    // From here on DataPosition is a position in the file and no longer an Offset. With three
    // plain entries the table takes 87 bytes, so the first member is written at 9 + 87 = 96.
    job.DataPosition = detail::kPackHeadLength + head.HeaderLength;
}

// Writes at the running DataPosition, so members must be copied in the order in which they were
// prepared; otherwise the data would not lie where the Offsets in the table say.
void StrellPack::Impl::CopyMember(WriteJob& job, std::size_t index, const PackList& item) {
    if (!job.Pack) throw StrellError(static_cast<int>(std::errc::bad_file_descriptor), "the pack file is not open");
    const std::string& path = job.PreparedPaths[index];
    const std::string label =
        path == item.FilePath ? MemberLabel(item) : "the enciphered member '" + item.ReferenceName + "'";
    errno = 0;
    const plat::File in = plat::File::OpenRead(path);
    if (!in.IsOpen()) throw detail::SystemError("cannot open " + label);
    // The table already holds the member's length; a file that changed since cannot go in.
    if (in.Length() != job.Entries[index].Length) throw detail::DataError(label + " changed while it was packed");
    detail::CopyRange(in, 0, job.Entries[index].Length, job.Pack->Out(), job.DataPosition, label,
                      "the pack file '" + job.Pack->Destination() + "'");
    job.DataPosition += job.Entries[index].Length;
}

// If Commit throws, Pack is still held by the job and is dropped with it as an uncommitted file.
void StrellPack::Impl::FinishPack(WriteJob& job) {
    job.Pack->Commit();
    job.Pack.reset();
}

void StrellPack::Impl::ResetLoop() {
    loop.Stage = 0;
    loop.FileIndex = 0;
    loop.Job.reset();
}

// Both keys are reduced to one letter, and the letter used for the first is handed back through
// alphaKey1. The job is local to the try block, so its work files are removed before the catch
// block adds the error line.
void StrellPack::PackFilesFull(const std::vector<PackList>& fileList, const std::string& destPath,
                               std::uint8_t headerEncryption, std::string& alphaKey1, std::string_view alphaKey2) {
    Impl& d = *impl_;
    d.status.Clear();
    const std::string key1(1, detail::ApplyKeyRule(alphaKey1, "AlphaKey1", d.status));
    const std::string key2(1, detail::ApplyKeyRule(alphaKey2, "AlphaKey2", d.status));
    alphaKey1 = key1;
    try {
        CheckFileList(fileList);
        WriteJob job;
        job.PreparedPaths.resize(fileList.size());
        job.Entries.resize(fileList.size());
        // The first Offset must be 1, as TableDescribesData expects.
        job.DataPosition = 1;
        // The order is fixed by what each step needs: the table holds the members' lengths and
        // offsets, the head holds the table's stored length, and the data starts where the table
        // ends.
        for (std::size_t i = 0; i < fileList.size(); ++i) d.PrepareMember(job, i, fileList[i], key1, key2);
        d.PrepareTable(job, headerEncryption, key1, key2);
        d.WriteHead(job, destPath, headerEncryption);
        for (std::size_t i = 0; i < fileList.size(); ++i) d.CopyMember(job, i, fileList[i]);
        d.FinishPack(job);
        d.status.Succeed();
    } catch (const std::exception& error) {
        d.status.Add(detail::UnexpectedErrorLine(error));
    }
}

// A list of n members takes 2n + 3 calls: one to initialize, n to prepare, one for the table, one
// for the head and n to copy. Two members thus take seven calls, and later ones just report
// "Completed." until initialize is set.
void StrellPack::PackFilesInLoop(bool initialize, const std::vector<PackList>& fileList, const std::string& destPath,
                                 std::uint8_t headerEncryption, std::string& alphaKey1, std::string_view alphaKey2) {
    Impl& d = *impl_;
    detail::PackLoopState& loop = d.loop;
    d.status.Clear();
    try {
        if (initialize || loop.Stage == 0) {
            d.ResetLoop();  // drops the work files of an earlier, unfinished run
            alphaKey1 = std::string(1, detail::ApplyKeyRule(alphaKey1, "AlphaKey1", d.status));
            // Called for its warnings alone. Later steps pass the key as given, and CryptAccess
            // applies the same rule again without reporting, so the caller must keep passing the
            // same keys.
            detail::ApplyKeyRule(alphaKey2, "AlphaKey2", d.status);
            CheckFileList(fileList);
            loop.Job = std::make_unique<WriteJob>();
            loop.Job->PreparedPaths.resize(fileList.size());
            loop.Job->Entries.resize(fileList.size());
            loop.Job->DataPosition = 1;
            loop.Stage = 1;
            loop.FileIndex = 0;
            d.lastFileIndex = -1;
            d.status.Succeed("Initialized.");
            return;
        }
        // Must come before the job is dereferenced, since loop.Job is empty once the last member
        // is copied.
        if (loop.Stage == 5) {
            d.status.Succeed("Completed.");
            return;
        }
        // Later calls take the list and keys from the call itself; the list must keep its size.
        WriteJob& job = *loop.Job;
        // Equal sizes also keep fileList[loop.FileIndex] in range below.
        if (fileList.size() != job.Entries.size()) {
            throw StrellError(static_cast<int>(std::errc::invalid_argument), "the file list changed between calls");
        }
        switch (loop.Stage) {
            case 1:
                d.PrepareMember(job, loop.FileIndex, fileList[loop.FileIndex], alphaKey1, alphaKey2);
                d.status.Succeed("Prepared File: " + fileList[loop.FileIndex].ReferenceName + ".");
                d.lastFileIndex = static_cast<std::int32_t>(loop.FileIndex);
                if (++loop.FileIndex == fileList.size()) loop.Stage = 2;
                break;
            case 2:
                d.PrepareTable(job, headerEncryption, alphaKey1, alphaKey2);
                d.status.Succeed("Prepared Header File.");
                loop.Stage = 3;
                break;
            case 3:
                d.WriteHead(job, destPath, headerEncryption);
                loop.FileIndex = 0;
                d.lastFileIndex = -1;
                d.status.Succeed("Saved Header Info.");
                loop.Stage = 4;
                break;
            case 4:
                d.CopyMember(job, loop.FileIndex, fileList[loop.FileIndex]);
                d.lastFileIndex = static_cast<std::int32_t>(loop.FileIndex);
                // The last copy and the commit share one call, and the stage moves to 5 after the
                // commit has succeeded.
                if (loop.FileIndex + 1 == fileList.size()) {
                    d.FinishPack(job);
                    loop.Stage = 5;
                }
                d.status.Succeed("Saved File Info: " + fileList[loop.FileIndex].ReferenceName + ".");
                ++loop.FileIndex;
                // The reference job dangles after this reset, so nothing below may use it.
                if (loop.Stage == 5) loop.Job.reset();  // removes the prepared files
                break;
            default:
                break;
        }
    } catch (const std::exception& error) {
        // A failed step ends the run: its work files and the unfinished pack go, and the next call starts over.
        d.ResetLoop();
        d.status.Add(detail::UnexpectedErrorLine(error));
    }
}

}  // namespace strell
