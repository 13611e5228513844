// Reading the hand-written sources the tool turns into media (sector map texts, music scores, the help
// page). Only an ordinary file of a bounded size is read, so that a name linked to a device or a pipe fails
// at once with a message instead of filling the memory or waiting for a writer.
#pragma once

#include <cstdint>
#include <string>

namespace vostrel_media {

// Far above any real source (the largest are a few kilobytes).
inline constexpr std::int64_t kMaxSourceBytes = std::int64_t{16} << 20;

// The bytes of the file at `path`. Throws std::runtime_error naming `path` when it is missing, is no
// ordinary file, holds more than kMaxSourceBytes or cannot be read.
std::string ReadSourceFile(const std::string& path);

}  // namespace vostrel_media
