// Making the packs. strellkit enciphers with random filler drawn from the clock, so two runs give packs
// of different bytes that hold the same members.
#include "packs.h"

#include <iostream>
#include <string_view>
#include <vector>

#include "pack_table.h"
#include "pylplatform/system/files.h"
#include "strellkit/strell_pack.h"

namespace vostrel_media {

namespace {

constexpr std::string_view kSuccess = "Operation completed successfully.";

bool Succeeded(const strell::StrellPack& pack) {
    const std::string_view text = pack.GetLastOpDesc();
    return text.size() >= kSuccess.size() && text.substr(text.size() - kSuccess.size()) == kSuccess;
}

}  // namespace

bool WritePacks(const std::string& mediaFolder, const std::string& packFolder, const std::string& key1,
                const std::string& key2) {
    if (!plat::MakeFolder(packFolder)) {
        std::cerr << "vostrel-media: cannot make folder " << packFolder << '\n';
        return false;
    }
    bool ok = true;
    for (const PackSpec& spec : PackTable()) {
        std::vector<strell::PackList> list;
        std::string missing;
        for (const PackMember& member : spec.members) {
            const std::string path = mediaFolder + "/" + member.file;
            if (!plat::IsRegularFile(path)) {
                missing += " " + member.file;
                continue;
            }
            list.push_back({path, member.reference, static_cast<std::uint8_t>(kPackMemberEncryption)});
        }
        const std::string dest = packFolder + "/" + std::string(spec.file);
        // Every member the game loads must be there: a pack without one would only fail when the game starts.
        if (!missing.empty()) {
            std::cerr << "vostrel-media: " << spec.file << " not written: members not made in " << mediaFolder << ":"
                      << missing << '\n';
            ok = false;
            continue;
        }
        strell::StrellPack pack;
        std::string first = key1;
        pack.PackFilesFull(list, dest, static_cast<std::uint8_t>(kPackTableEncryption), first, key2);
        if (!Succeeded(pack)) {
            std::cerr << "vostrel-media: cannot write " << dest << ": " << pack.GetLastOpDesc() << '\n';
            ok = false;
        }
    }
    return ok;
}

}  // namespace vostrel_media
