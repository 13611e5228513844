// Fuzzes the pak reader: the input is an archive in a media folder that already holds files of a user's
// (a file with data, an empty one, a one-byte one and a folder, named like the seed entries), unpacked
// plain and as a secure archive with the empty password and the key text "K", then cleaned up. After each
// unpack every user file must be untouched or, when the unpack succeeded and the archive has an entry of
// its name, hold that entry's data; nothing may ever appear outside the media folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pylengine/pak.h"
#include "pylengine/pylarn_engine.h"
#include "pylplatform/system/files.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct UserFile {
    const char* name;
    Bytes bytes;
};

// The files placed before each unpack; "c.png" is made as a folder.
const std::vector<UserFile> kUserFiles = {
    {"a.png", {'m', 'i', 'n', 'e'}},
    {"b.wav", {}},
    {"x.png", {'1'}},
};
constexpr const char* kUserFolder = "c.png";

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::optional<Bytes> ReadFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::int32_t Int32At(const Bytes& bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// The byte a secure archive is XORed with, learnt from the engine by packing one file both ways.
std::uint8_t LearnScrambleByte(const std::string& folder) {
    const std::string source = folder + "/probe.bin";
    WriteFile(source, {1, 2});
    const pyl::Pak pak;
    if (!pak.Pack({source}, folder + "/plain.pak", "", "K") ||
        !pak.Pack({source}, folder + "/secure.pak", "", "K", true)) {
        __builtin_trap();
    }
    const std::uint8_t scramble = ReadFile(folder + "/plain.pak")->at(0) ^ ReadFile(folder + "/secure.pak")->at(0);
    plat::DeleteMatching(folder, "*");
    return scramble;
}

// The data each entry name of an archive with the empty password unpacks to with the key text "K" (the
// later of two equal names wins); nothing when the archive does not read as one.
std::optional<std::map<std::string, Bytes>> ExpectedFiles(Bytes archive, bool secure, std::uint8_t scramble) {
    if (secure) {
        for (std::uint8_t& byte : archive) byte ^= scramble;
    }
    if (archive.size() < 305 || archive[300] != 0) return std::nullopt;
    const std::int32_t last = Int32At(archive, 301);
    if (last < 0) return std::nullopt;
    const std::size_t count = static_cast<std::size_t>(last) + 1;
    if (count > (archive.size() - 305) / 36) return std::nullopt;
    std::size_t data = 305 + 36 * count;
    std::map<std::string, Bytes> files;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t field = 305 + 36 * i;
        std::string name(reinterpret_cast<const char*>(&archive[field]), 32);
        name.erase(name.find_last_not_of(' ') + 1);
        const std::int32_t size = Int32At(archive, field + 32);
        if (size < 0 || static_cast<std::size_t>(size) > archive.size() - data) return std::nullopt;
        Bytes bytes(archive.begin() + static_cast<std::ptrdiff_t>(data),
                    archive.begin() + static_cast<std::ptrdiff_t>(data) + size);
        for (std::uint8_t& byte : bytes) byte ^= static_cast<std::uint8_t>('K');  // a key text of one character
        files[name] = std::move(bytes);
        data += static_cast<std::size_t>(size);
    }
    return files;
}

void PlaceUserFiles(const std::string& media) {
    for (const UserFile& file : kUserFiles) WriteFile(media + "/" + file.name, file.bytes);
    if (!plat::MakeFolder(media + "/" + kUserFolder)) std::abort();  // the check below would mean nothing
}

void CheckUserFiles(const std::string& media, const std::map<std::string, Bytes>* unpacked) {
    for (const UserFile& file : kUserFiles) {
        const std::optional<Bytes> now = ReadFile(media + "/" + file.name);
        if (!now) __builtin_trap();
        const auto entry =
            unpacked != nullptr ? unpacked->find(file.name) : std::map<std::string, Bytes>::const_iterator{};
        const bool replaced = unpacked != nullptr && entry != unpacked->end();
        if (*now != (replaced ? entry->second : file.bytes)) __builtin_trap();
    }
    std::error_code ec;
    const std::string folder = media + "/" + kUserFolder;
    if (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const plat::WorkFolder work;
    if (!work.IsValid()) return 0;
    const std::string media = work.Path() + "/media";
    if (!plat::MakeFolder(media)) return 0;
    {
        // The engine's path and log switch live in the thread's engine context, not in the root object.
        pyl::PylarnEngine engine;
        engine.Path(media);
        engine.LogState(false);
    }
    static const std::uint8_t scramble = LearnScrambleByte(media);
    const Bytes archive(data, data + size);

    const pyl::Pak pak;
    for (const bool secure : {false, true}) {
        // An entry may replace the archive itself or a user file: every run starts from the same folder.
        WriteFile(media + "/fuzz.pak", archive);
        PlaceUserFiles(media);
        if (pak.UnPack("fuzz.pak", "", "K", secure)) {
            const std::optional<std::map<std::string, Bytes>> expected = ExpectedFiles(archive, secure, scramble);
            if (!expected) __builtin_trap();  // accepted what does not read as an archive
            CheckUserFiles(media, &*expected);
        } else {
            CheckUserFiles(media, nullptr);
        }
        pak.CleanUp();
        std::error_code ec;
        fs::remove(media + "/" + kUserFolder, ec);
    }
    // Files of under 2 bytes outlive the clean-up.
    plat::DeleteMatching(media, "*");
    plat::DeleteMatching(media, ".*");

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(work.Path(), ec)) {
        if (entry.path().filename() != "media") __builtin_trap();
    }
    for (const auto& entry : fs::directory_iterator(media, ec)) {
        (void)entry;
        __builtin_trap();
    }
    return 0;
}
