// Test helpers for pack files: a folder with member files made from seeded random bytes, the pack list that
// names them, and little-endian patching of pack bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "block_parsing.h"
#include "strellkit/strell_pack.h"
#include "temp_dir.h"

namespace strell_test {

inline const std::string kSuccess = "Operation completed successfully.";

struct Member {
    std::string name;
    std::size_t size;
    std::uint8_t encryption;
};

// Writes one file per member into `dir` and returns the list that packs them.
inline std::vector<strell::PackList> MakeMembers(const testing_support::TempDir& dir,
                                                 const std::vector<Member>& members) {
    std::vector<strell::PackList> list;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string path = dir / ("source" + std::to_string(i));
        testing_support::WriteBytes(path, RandomBytes(members[i].size, static_cast<unsigned>(100 + i)));
        list.push_back({path, members[i].name, members[i].encryption});
    }
    return list;
}

inline void PutInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int64_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::int64_t GetInt(const std::vector<std::uint8_t>& bytes, std::size_t offset, int width) {
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<std::uint64_t>(bytes[offset + static_cast<std::size_t>(i)]) << (8 * i);
    return width == 4 ? static_cast<std::int32_t>(value) : static_cast<std::int16_t>(value);
}

inline bool EndsWithFailure(const std::string& status) {
    const std::string suffix = "-- operation failed.";
    return status.size() >= suffix.size() && status.compare(status.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace strell_test
