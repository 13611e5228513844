// Byte compression with the zlib stream format. Results are zlib's own codes (0 for success, negative for
// a failure), so callers can report them as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pylplatform/export.h"

namespace plat {

inline constexpr int kCompressOk = 0;
inline constexpr int kCompressDataError = -3;  // the stream is damaged or restores another size

// The largest stream that compressing `size` bytes can give.
PLAT_API std::size_t CompressedSizeBound(std::size_t size);

// `out` becomes the zlib stream of `in` at `level` (0 to 9, -1 for the default; others are refused).
[[nodiscard]] PLAT_API int CompressBytes(std::span<const std::uint8_t> in, int level, std::vector<std::uint8_t>& out);

// Restores the stream `in` into `out`, which must be filled exactly: a stream that restores fewer bytes is
// kCompressDataError, one that restores more is zlib's buffer error.
[[nodiscard]] PLAT_API int UncompressBytes(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

// zlib's text for a result code.
PLAT_API std::string CompressionErrorText(int code);

}  // namespace plat
