// Fuzzes pack registration and extraction: the input is a pack file, registered with the keys "F" and "Z",
// then every member is extracted and the pack cleaned up again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "pylplatform/system/files.h"
#include "strellkit/strell_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const plat::WorkFolder work;
    if (!work.IsValid()) return 0;
    const std::string packPath = work.Path() + "/fuzz.dat";
    std::ofstream(packPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    strell::StrellPack pack;
    std::int32_t id = pack.RegisterPackFile(packPath, work.Path(), "F", "Z");
    if (id > 0) {
        pack.UnPackFilesFull(id);
        pack.GetPackFileCount(id);
        pack.CleanUpPackFile(id);
    }
    // Copies that a repeated member name left unrecorded.
    plat::DeleteMatching(work.Path(), "*.qtd");
    return 0;
}
