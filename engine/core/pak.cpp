// Pak archives: the writer, the reader that checks a whole archive and writes every entry before it puts
// a file in place, and the clean-up of unpacked files.
#include "pylengine/pak.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylplatform/system/files.h"

namespace pyl {

namespace {

constexpr std::string_view kSignature = "Pyl Pak v.1";
constexpr std::string_view kReserved = "Reserved";
constexpr std::size_t kFieldSize = 50;
constexpr std::size_t kReservedFields = 5;
constexpr std::int64_t kHeaderSize = 300;  // the signature and the reserved fields
constexpr std::size_t kNameSize = 32;
constexpr std::int64_t kEntrySize = 36;  // the name and the 32-bit size
constexpr std::size_t kMaxPasswordLength = 255;
// XORed with the password bytes, and with every byte of a secure archive.
constexpr unsigned char kScrambleByte = 0xA7;
constexpr std::size_t kChunkSize = 64 * 1024;

constexpr std::string_view kPackFailed = "Error during file packing.";
constexpr std::string_view kUnpackFailed = "Error during file unpacking.";

// Raised inside the members for any failure; the member turns it into its short log block.
EngineError Failure(const std::string& description) {
    return EngineError("pylengine", 0, description);
}

// The short failure block of the pak members: separator, heading, one message line.
void WriteFailureBlock(const SessionLog& log, std::string_view member, std::string_view message) {
    log.Write(kLogSeparator);
    log.Write(ErrorHeading(member));
    log.Write(message);
}

std::string_view TrimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view Trim(std::string_view text) {
    text = TrimRight(text);
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// An entry name may only name a file directly inside the media folder.
bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || code < 0x20 || code == 0x7F;
    });
}

// The 32-byte name field of a path: the text after the last separator, cut or blank-filled.
std::string EntryNameField(const std::string& path) {
    std::string name = GetFileNameOnly(path);
    name.resize(kNameSize, ' ');
    return name;
}

void AppendInt32(std::vector<unsigned char>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (unsigned shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(bits >> shift));
}

std::int32_t ReadInt32(const unsigned char* bytes) {
    std::uint32_t bits = 0;
    for (unsigned i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

void AppendField(std::vector<unsigned char>& out, std::string_view text) {
    std::string field(text);
    field.resize(kFieldSize, ' ');
    out.insert(out.end(), field.begin(), field.end());
}

// The key-text encipherment: one position over all the data of an archive, so the same object must see
// every entry's bytes (or be advanced past them) in table order.
class KeyCipher {
public:
    explicit KeyCipher(const std::string& key) : key_(key) {}

    void Apply(unsigned char* data, std::size_t count) {
        if (count == 0) return;
        if (key_.empty()) throw Failure("empty key text");
        for (std::size_t i = 0; i < count; ++i) {
            data[i] ^= static_cast<unsigned char>(key_[position_]);
            position_ = (position_ + 1) % key_.size();
        }
    }

    void Skip(std::int64_t count) {
        if (count == 0) return;
        if (key_.empty()) throw Failure("empty key text");
        position_ = static_cast<std::size_t>((static_cast<std::int64_t>(position_) + count) %
                                             static_cast<std::int64_t>(key_.size()));
    }

private:
    const std::string& key_;
    std::size_t position_ = 0;
};

void Scramble(unsigned char* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) data[i] ^= kScrambleByte;
}

// Reads an archive from its start, undoing the secure scramble on the fly; never reads past its end.
class ArchiveReader {
public:
    ArchiveReader(const std::string& path, bool secure) : file_(plat::File::OpenRead(path)), secure_(secure) {
        length_ = file_.IsOpen() ? file_.Length() : -1;
        if (length_ < 0) throw Failure("cannot open the archive");
    }

    std::int64_t Remaining() const { return length_ - offset_; }

    void Read(unsigned char* out, std::size_t count) {
        if (static_cast<std::int64_t>(count) > Remaining()) throw Failure("archive truncated");
        if (!file_.ReadExactlyAt(offset_, out, count)) throw Failure("cannot read the archive");
        offset_ += static_cast<std::int64_t>(count);
        if (secure_) Scramble(out, count);
    }

    std::vector<unsigned char> Read(std::size_t count) {
        if (static_cast<std::int64_t>(count) > Remaining()) throw Failure("archive truncated");
        std::vector<unsigned char> bytes(count);
        Read(bytes.data(), count);
        return bytes;
    }

    void Skip(std::int64_t count) {
        if (count > Remaining()) throw Failure("archive truncated");
        offset_ += count;
    }

private:
    plat::File file_;
    bool secure_;
    std::int64_t length_ = 0;
    std::int64_t offset_ = 0;
};

struct ArchiveEntry {
    std::string Name;  // without its trailing blanks
    std::int64_t Size = 0;
};

// The entry table, every name and size checked against the rules and the archive's length.
std::vector<ArchiveEntry> ReadEntryTable(ArchiveReader& reader) {
    std::array<unsigned char, 4> countField{};
    reader.Read(countField.data(), countField.size());
    const std::int32_t last = ReadInt32(countField.data());
    if (last < 0) throw Failure("bad entry count");
    const std::int64_t count = static_cast<std::int64_t>(last) + 1;
    if (count * kEntrySize > reader.Remaining()) throw Failure("entry table beyond the end of the archive");
    const std::vector<unsigned char> table = reader.Read(static_cast<std::size_t>(count * kEntrySize));

    std::vector<ArchiveEntry> entries(static_cast<std::size_t>(count));
    std::int64_t dataSize = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const unsigned char* field = table.data() + i * static_cast<std::size_t>(kEntrySize);
        const std::string_view name(reinterpret_cast<const char*>(field), kNameSize);
        entries[i].Name = std::string(TrimRight(name));
        entries[i].Size = ReadInt32(field + kNameSize);
        if (!IsSafeEntryName(entries[i].Name)) throw Failure("refused entry name");
        if (entries[i].Size < 0) throw Failure("negative entry size");
        dataSize += entries[i].Size;
    }
    if (dataSize > reader.Remaining()) throw Failure("entry data beyond the end of the archive");
    return entries;
}

// Deciphers `size` bytes of entry data from the reader into a new file at `path`.
void WriteEntry(ArchiveReader& reader, KeyCipher& cipher, std::int64_t size, const std::string& path) {
    plat::File out = plat::File::CreateTruncate(path);
    if (!out.IsOpen()) throw Failure("cannot create " + path);
    std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min<std::int64_t>(size, kChunkSize)));
    for (std::int64_t done = 0; done < size;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(size - done, kChunkSize));
        reader.Read(chunk.data(), count);
        cipher.Apply(chunk.data(), count);
        if (!out.WriteAt(done, chunk.data(), count)) throw Failure("cannot write " + path);
        done += static_cast<std::int64_t>(count);
    }
    if (!out.Close()) throw Failure("cannot write " + path);
}

// The entries of one unpack. Each is written in full into a private work folder inside the media folder
// (so on the same file system), and only when every entry has been written are they renamed onto their
// targets: a failure on the way leaves every file of the media folder as it was. The work folder goes,
// with whatever was not put in place, when the object does.
class StagedEntries {
public:
    explicit StagedEntries(std::string folder) : folder_(std::move(folder)) {}

    // Stages the next entry's data for the file `name` of the media folder. A later entry of the same name
    // takes the earlier one's place, so the later entry is the file left in the folder.
    void Add(ArchiveReader& reader, KeyCipher& cipher, std::int64_t size, const std::string& name) {
        const std::string target = folder_ + name;
        // A folder cannot be replaced by a file: refused now, before anything is put in place.
        if (plat::IsFolder(target)) throw Failure(target + " is a folder");
        if (!work_) {
            work_ = std::make_unique<plat::WorkFolder>(folder_.empty() ? "." : folder_);
            if (!work_->IsValid()) throw Failure("cannot create a work folder in " + folder_);
        }
        const std::string path = work_->Path() + "/" + std::to_string(written_++);
        const auto [slot, added] = index_.try_emplace(target, staged_.size());
        if (added) {
            staged_.push_back({target, path});
        } else {
            Staged& earlier = staged_[slot->second];
            plat::DeleteFile(earlier.Path);
            earlier.Path = path;
        }
        WriteEntry(reader, cipher, size, path);
    }

    // Renames every staged file onto its target, in the order the targets first appeared; the targets.
    std::vector<std::string> PutInPlace() {
        std::vector<std::string> targets;
        targets.reserve(staged_.size());
        for (const Staged& entry : staged_) {
            if (!plat::RenameFile(entry.Path, entry.Target)) throw Failure("cannot put " + entry.Target + " in place");
            targets.push_back(entry.Target);
        }
        return targets;
    }

private:
    struct Staged {
        std::string Target;
        std::string Path;  // the staged file in the work folder
    };
    std::string folder_;
    std::unique_ptr<plat::WorkFolder> work_;  // made by the first entry staged
    std::size_t written_ = 0;
    std::vector<Staged> staged_;
    std::unordered_map<std::string, std::size_t> index_;  // target -> its element of staged_
};

bool IsAudioFile(std::string_view path) {
    constexpr std::array<std::string_view, 4> kAudioEndings = {"MID", "WAV", "RMI", "MP3"};
    if (path.size() < 3) return false;
    const std::string_view ending = path.substr(path.size() - 3);
    return std::any_of(kAudioEndings.begin(), kAudioEndings.end(),
                       [&](std::string_view audio) { return EqualsIgnoringCase(ending, audio); });
}

// Clean-up never fails: a file that cannot be deleted stays.
void DeleteListedFiles(const UnpackedFileList& unpacked, bool leaveAudioFiles) noexcept {
    try {
        for (const std::string& path : unpacked.Files) {
            if (!FileHasData(path)) continue;
            if (leaveAudioFiles && IsAudioFile(path)) continue;
            plat::DeleteFile(path);
        }
    } catch (...) {
    }
}

}  // namespace

bool Pak::Pack(const std::vector<std::string>& fileArray, const std::string& fullFilePath, const std::string& password,
               const std::string& keyString, bool secure) const {
    try {
        if (fileArray.empty() ||
            fileArray.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw Failure("bad number of files");
        }
        if (password.size() > kMaxPasswordLength) throw Failure("password too long");

        std::vector<unsigned char> head;
        AppendField(head, kSignature);
        for (std::size_t i = 0; i < kReservedFields; ++i) AppendField(head, kReserved);
        head.push_back(static_cast<unsigned char>(password.size()));
        for (const char c : password) head.push_back(static_cast<unsigned char>(c) ^ kScrambleByte);
        AppendInt32(head, static_cast<std::int32_t>(fileArray.size() - 1));

        std::vector<std::int64_t> sizes;
        for (const std::string& path : fileArray) {
            const std::string name = EntryNameField(path);
            if (!IsSafeEntryName(TrimRight(name))) throw Failure("file name cannot be unpacked");
            const std::int64_t size = plat::FileLength(path);
            if (size < 1 || size > std::numeric_limits<std::int32_t>::max()) throw Failure("bad file size");
            head.insert(head.end(), name.begin(), name.end());
            AppendInt32(head, static_cast<std::int32_t>(size));
            sizes.push_back(size);
        }

        plat::PendingFile archive(fullFilePath);
        if (!archive.IsOpen()) throw Failure("cannot create the archive");
        std::int64_t offset = 0;
        const auto append = [&](unsigned char* bytes, std::size_t count) {
            if (secure) Scramble(bytes, count);
            if (!archive.Out().WriteAt(offset, bytes, count)) throw Failure("cannot write the archive");
            offset += static_cast<std::int64_t>(count);
        };
        append(head.data(), head.size());

        KeyCipher cipher(keyString);
        std::vector<unsigned char> chunk(kChunkSize);
        for (std::size_t i = 0; i < fileArray.size(); ++i) {
            const plat::File source = plat::File::OpenRead(fileArray[i]);
            for (std::int64_t done = 0; done < sizes[i];) {
                const auto count = static_cast<std::size_t>(std::min<std::int64_t>(sizes[i] - done, kChunkSize));
                if (!source.ReadExactlyAt(done, chunk.data(), count)) throw Failure("cannot read " + fileArray[i]);
                cipher.Apply(chunk.data(), count);
                append(chunk.data(), count);
                done += static_cast<std::int64_t>(count);
            }
        }
        if (!archive.Commit()) throw Failure("cannot write the archive");
        return true;
    } catch (...) {
        WriteFailureBlock(SessionLog(CoreContext::Current()), "Pack", kPackFailed);
        return false;
    }
}

bool Pak::UnPack(const std::string& fileNameOnly, const std::string& password, const std::string& keyString,
                 bool secure, const std::string& thisFileOnly) const {
    CoreContext& core = CoreContext::Current();
    const SessionLog log(core);
    const std::string& folder = core.Settings.Path;
    const std::string source = folder + fileNameOnly;
    if (!FileHasData(source)) {
        WriteFailureBlock(log, "UnPack", "File to unpack not found: " + source);
        return false;
    }
    try {
        ArchiveReader reader(source, secure);
        reader.Skip(kHeaderSize);
        unsigned char passwordLength = 0;
        reader.Read(&passwordLength, 1);
        std::vector<unsigned char> stored = reader.Read(passwordLength);
        Scramble(stored.data(), stored.size());
        if (!std::equal(stored.begin(), stored.end(), password.begin(), password.end(),
                        [](unsigned char s, char p) { return s == static_cast<unsigned char>(p); })) {
            WriteFailureBlock(log, "UnPack", "Incorrect password.");
            return false;
        }

        const std::vector<ArchiveEntry> entries = ReadEntryTable(reader);
        const bool oneName = thisFileOnly.size() >= 2;
        KeyCipher cipher(keyString);
        StagedEntries staged(folder);
        for (const ArchiveEntry& entry : entries) {
            if (oneName && !EqualsIgnoringCase(Trim(entry.Name), thisFileOnly)) {
                reader.Skip(entry.Size);
                cipher.Skip(entry.Size);
                continue;
            }
            staged.Add(reader, cipher, entry.Size, entry.Name);
        }
        core.UnpackedFiles.Files = staged.PutInPlace();
        return true;
    } catch (...) {
        WriteFailureBlock(log, "UnPack", kUnpackFailed);
        return false;
    }
}

void Pak::CleanUp(bool leaveAudioFiles) const {
    DeleteListedFiles(CoreContext::Current().UnpackedFiles, leaveAudioFiles);
}

void DeleteUnpackedFiles(const UnpackedFileList& unpacked) {
    DeleteListedFiles(unpacked, false);
}

}  // namespace pyl
