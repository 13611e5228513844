// Fuzzes the pak reader: the input is an archive in a media folder, unpacked plain and as a secure
// archive with the empty password and the key text "K", then cleaned up. Whatever the archive holds,
// nothing may appear outside the media folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/engine_context.h"
#include "pylengine/pak.h"
#include "pylplatform/system/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const plat::WorkFolder work;
    if (!work.IsValid()) return 0;
    const std::string media = work.Path() + "/media";
    if (!plat::MakeFolder(media)) return 0;
    pyl::EngineContext::Current().Settings.Path = media + "/";
    std::ofstream(media + "/fuzz.pak", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const pyl::Pak pak;
    for (const bool secure : {false, true}) {
        pak.UnPack("fuzz.pak", "", "K", secure);
        pak.CleanUp();
    }
    // Files of under 2 bytes outlive the clean-up.
    plat::DeleteMatching(media, "*");
    plat::DeleteMatching(media, ".*");

    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path(), ec)) {
        if (entry.path().filename() != "media") __builtin_trap();
    }
    for (const auto& entry : std::filesystem::directory_iterator(media, ec)) {
        (void)entry;
        __builtin_trap();
    }
    return 0;
}
