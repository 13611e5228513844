// The game's five pack files made small for tests and benchmarks: every member the resource stages read,
// under its reference name (tiny BMP pictures, short silent WAV sounds and tracks, one-row font
// descriptions, placeholder maps), packed with strellkit and the game's key letters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/key_letters.h"
#include "shell/resource_stages.h"
#include "strellkit/strell_pack.h"

namespace testing_support {

struct GamePackOptions {
    std::set<std::string> SkipPacks;    // pack files not written ("g.dat", ...)
    std::set<std::string> SkipMembers;  // reference names left out of their pack
    int PictureSize = 16;               // width and height of every picture
};

namespace game_packs_detail {

inline void Put(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFFU);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit BMP of one grey.
inline std::string Bmp(int size) {
    const std::uint32_t row = (static_cast<std::uint32_t>(size) * 3U + 3U) & ~3U;
    const std::uint32_t pixels = row * static_cast<std::uint32_t>(size);
    std::string bytes = "BM";
    Put(bytes, 54 + pixels, 4);
    Put(bytes, 0, 4);
    Put(bytes, 54, 4);
    Put(bytes, 40, 4);
    Put(bytes, static_cast<std::uint32_t>(size), 4);
    Put(bytes, static_cast<std::uint32_t>(size), 4);
    Put(bytes, 1, 2);
    Put(bytes, 24, 2);
    Put(bytes, 0, 4);
    Put(bytes, pixels, 4);
    Put(bytes, 2835, 4);
    Put(bytes, 2835, 4);
    Put(bytes, 0, 4);
    Put(bytes, 0, 4);
    bytes.append(pixels, '\x80');
    return bytes;
}

// A tenth of a second of silent 16-bit mono sound.
inline std::string Wav() {
    const std::uint32_t dataBytes = 4410 * 2;
    std::string bytes = "RIFF";
    Put(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    Put(bytes, 16, 4);
    Put(bytes, 1, 2);
    Put(bytes, 1, 2);
    Put(bytes, 44100, 4);
    Put(bytes, 44100 * 2, 4);
    Put(bytes, 2, 2);
    Put(bytes, 16, 2);
    bytes += "data";
    Put(bytes, dataBytes, 4);
    bytes.append(dataBytes, '\0');
    return bytes;
}

}  // namespace game_packs_detail

// Writes the five packs into `folder`; their members are made in `workFolder`. False when a pack failed.
inline bool WriteGamePacks(const std::string& folder, const std::string& workFolder,
                           const GamePackOptions& options = {}) {
    namespace d = game_packs_detail;
    std::filesystem::create_directories(workFolder);
    struct Member {
        std::string Name;
        std::string Bytes;
    };
    const auto pack = [&](const std::string& packName, const std::vector<Member>& members) {
        if (options.SkipPacks.contains(packName)) return true;
        std::vector<strell::PackList> list;
        for (const Member& member : members) {
            if (options.SkipMembers.contains(member.Name)) continue;
            const std::string path = workFolder + "/" + member.Name;
            d::WriteFile(path, member.Bytes);
            list.push_back({path, member.Name, 2});
        }
        const vostrel::KeyLetters keys = vostrel::GameKeyLetters();
        std::string key1 = keys.First;
        strell::StrellPack writer;
        writer.PackFilesFull(list, folder + "/" + packName, 1, key1, keys.Second);
        return std::filesystem::is_regular_file(folder + "/" + packName);
    };
    const std::string picture = d::Bmp(options.PictureSize);
    const std::string sound = d::Wav();
    const std::string font = "8,1,4,0,4,4,4,8,4,12,4\r\n";

    std::vector<Member> gfx;
    for (const char* name : {"mapblocks", "background", "gfx", "pylres", "square", "vq_title", "zuv_title"})
        gfx.push_back({name, picture});
    std::vector<Member> music;
    for (const std::string_view name : vostrel::kTrackNames) music.push_back({std::string(name), sound});
    std::vector<Member> sounds;
    for (const std::string_view name : vostrel::kSoundNames) sounds.push_back({std::string(name), sound});
    std::vector<Member> levels;
    for (const std::string_view map : vostrel::kMapNames) {
        levels.push_back({"map" + std::string(map) + "_pym", "pym " + std::string(map) + "\n"});
        levels.push_back({"map" + std::string(map) + "_map", "map " + std::string(map) + "\n"});
    }
    std::vector<Member> fonts;
    for (const char* name : {"a9_t", "a18_t", "a18bi_t"}) fonts.push_back({name, picture});
    for (const char* name : {"a9_d", "a18_d", "a18bi_d"}) fonts.push_back({name, font});

    return pack("g.dat", gfx) && pack("m.dat", music) && pack("s.dat", sounds) && pack("l.dat", levels) &&
           pack("f.dat", fonts);
}

}  // namespace testing_support
