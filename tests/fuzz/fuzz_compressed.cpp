// Fuzzes the compressed-file reader: the input is a compressed file, restored with Lib::FileUncompress.
// A restored file must have exactly the size its header states.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "pylengine/lib.h"
#include "pylplatform/system/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const plat::WorkFolder work;
    if (!work.IsValid()) return 0;
    const std::string packed = work.Path() + "/packed";
    const std::string restored = work.Path() + "/restored";
    std::ofstream(packed, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    plat::DeleteFile(restored);

    if (size >= 4 && pyl::Lib().FileUncompress(packed, restored)) {
        std::uint32_t stated = 0;
        for (std::size_t i = 0; i < 4; ++i) stated |= static_cast<std::uint32_t>(data[i]) << (8 * i);
        if (plat::FileLength(restored) != static_cast<std::int64_t>(stated)) __builtin_trap();
    }
    return 0;
}
