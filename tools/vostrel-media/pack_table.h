// The one table of the game's five packs: every member by the reference name the game asks for and the
// file in the media folder it is made from (the pictures and fonts by their names in media_table.h). The
// pack step and the pack test both read it, so a name is written down once, here.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio.h"
#include "media_table.h"

namespace vostrel_media {

// Folders inside the media folder for the generated sounds, music tracks and sector maps.
inline constexpr std::string_view kSoundFolder = "sounds";
inline constexpr std::string_view kMusicFolder = "music";
inline constexpr std::string_view kMapFolder = "maps";

// The 23 sound effects are kSoundNames (audio.h), in the order of the game's sound slots 1 to 23; each is
// kSoundFolder/<name>.wav.

// The five music tracks: reference name (kMusicFolder/<name>.ogg) and the title the game shows. Track 1
// plays on the title screen and the sector introductions.
struct MusicTrack {
    std::string_view name;
    std::string_view title;
};
inline constexpr std::array<MusicTrack, 5> kMusicTracks = {{
    {"track1", "Neon Horizon"},
    {"track2", "Circuit Run"},
    {"track3", "Deep Sector"},
    {"track4", "Gem Storm"},
    {"track5", "Last Orbit"},
}};

// The ten sector maps: map N for N = "1" to "9" and "x", each the source game/maps/map<N>.txt. The level
// pack holds each as "map<N>_pym" (the editor form, kMapFolder/map<N>.pym) and "map<N>_map" (the map file
// the game loads, kMapFolder/map<N>.map), in that order.
inline constexpr std::array<std::string_view, 10> kMapIds = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "x"};

// One member of a pack.
struct PackMember {
    std::string reference;  // the name the game asks the pack for
    std::string file;       // the file it is made from, relative to the media folder
};

// One pack file and its members in pack order.
struct PackSpec {
    std::string_view file;  // "g.dat" and so on
    std::vector<PackMember> members;
};

// The five packs in the order the game registers them.
inline std::vector<PackSpec> PackTable() {
    std::vector<PackSpec> packs;
    PackSpec graphics{"g.dat", {}};
    for (const PictureSpec& picture : kPictures) {
        graphics.members.push_back({std::string(picture.name), std::string(picture.name) + ".png"});
    }
    packs.push_back(std::move(graphics));
    PackSpec music{"m.dat", {}};
    for (const MusicTrack& track : kMusicTracks) {
        music.members.push_back(
            {std::string(track.name), std::string(kMusicFolder) + "/" + std::string(track.name) + ".ogg"});
    }
    packs.push_back(std::move(music));
    PackSpec sounds{"s.dat", {}};
    for (const std::string_view name : kSoundNames) {
        sounds.members.push_back({std::string(name), std::string(kSoundFolder) + "/" + std::string(name) + ".wav"});
    }
    packs.push_back(std::move(sounds));
    PackSpec levels{"l.dat", {}};
    for (const std::string_view id : kMapIds) {
        const std::string base = std::string(kMapFolder) + "/map" + std::string(id);
        levels.members.push_back({"map" + std::string(id) + "_pym", base + ".pym"});
        levels.members.push_back({"map" + std::string(id) + "_map", base + ".map"});
    }
    packs.push_back(std::move(levels));
    PackSpec fonts{"f.dat", {}};
    for (const FontSpec& font : kFonts) {
        fonts.members.push_back({std::string(font.texture), std::string(font.texture) + ".png"});
    }
    for (const FontSpec& font : kFonts) {
        fonts.members.push_back({std::string(font.description), std::string(font.description) + ".txt"});
    }
    packs.push_back(std::move(fonts));
    return packs;
}

// How the packs are enciphered under the game's two key letters: the file table with both keys, every
// member with the first.
inline constexpr int kPackTableEncryption = 2;
inline constexpr int kPackMemberEncryption = 1;

}  // namespace vostrel_media
