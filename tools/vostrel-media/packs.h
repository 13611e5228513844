// The pack step: the five packs of pack_table.h made with strellkit under the game's key letters.
#pragma once

#include <string>

namespace vostrel_media {

// Packs every member of the pack table from `mediaFolder` into `packFolder`/<pack file>, the file table
// enciphered with both key letters and every member with the first. A member whose file is not in the
// media folder is left out with a warning on stderr, and a pack left without members is not written; false,
// after the reason on stderr, when a pack cannot be written.
bool WritePacks(const std::string& mediaFolder, const std::string& packFolder, const std::string& key1,
                const std::string& key2);

}  // namespace vostrel_media
