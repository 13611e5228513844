// The files written by the last successful pak unpack, so that Pak::CleanUp and the engine's shut-down
// can delete them again.
#pragma once

#include <string>
#include <vector>

namespace pyl {

struct UnpackedFileList {
    // Full paths, in archive-table order, of the files the last successful unpack actually wrote; each
    // path appears once. Empty until the first successful unpack, then replaced by each one.
    std::vector<std::string> Files;
};

// Deletes every listed file that still holds at least 2 bytes; failures are ignored and the list is kept.
// Part of the engine's shut-down.
void DeleteUnpackedFiles(const UnpackedFileList& unpacked);

}  // namespace pyl
