// Byte compression: see pylplatform/system/compression.h. The one place that calls zlib.
#include "pylplatform/system/compression.h"

#include <zlib.h>

namespace plat {

// Wraps zlib's one-shot calls: compression sizes its own buffer, while decompression needs a span
// of exactly the original length. A zlib error code comes back unchanged.
std::size_t CompressedSizeBound(std::size_t size) {
    return compressBound(static_cast<uLong>(size));
}

int CompressBytes(std::span<const std::uint8_t> in, int level, std::vector<std::uint8_t>& out) {
    uLongf length = compressBound(static_cast<uLong>(in.size()));
    std::vector<std::uint8_t> stream(length);
    const int result = compress2(stream.data(), &length, in.data(), static_cast<uLong>(in.size()), level);
    if (result != Z_OK) return result;
    stream.resize(length);
    // Swapped in only after zlib succeeded, so a failed call leaves the caller's old bytes in
    // place.
    out.swap(stream);
    return kCompressOk;
}

int UncompressBytes(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    uLongf length = static_cast<uLongf>(out.size());
    const int result = uncompress(out.data(), &length, in.data(), static_cast<uLong>(in.size()));
    if (result != Z_OK) return result;
    // A stream that ends early is an error too: 80 bytes unpacked into a 100-byte span give
    // kCompressDataError.
    return length == out.size() ? kCompressOk : kCompressDataError;
}

std::string CompressionErrorText(int code) {
    return zError(code);
}

}  // namespace plat
