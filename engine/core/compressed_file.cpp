// Compressed files of the utility library: a file's bytes squeezed by zlib behind their 4-byte
// uncompressed size (32-bit signed, little-endian). The destination is written under a temporary name and
// renamed over the old one only when complete.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylengine/lib.h"
#include "pylplatform/system/compression.h"
#include "pylplatform/system/files.h"

namespace pyl {

namespace {

constexpr std::int64_t kSizeFieldBytes = 4;
// Larger files are neither compressed nor restored: a stored size above it marks a damaged file.
constexpr std::int64_t kMaxUncompressedSize = std::int64_t{1} << 30;
// No deflate stream restores more than 1032 bytes per byte of its own.
constexpr std::int64_t kMaxDeflateRatio = 1032;

constexpr std::int32_t kErrInvalidArgument = 5;
constexpr std::int32_t kErrFileNotFound = 53;
constexpr std::int32_t kErrInputPastEnd = 62;
constexpr std::int32_t kErrFileAccess = 75;
constexpr std::int32_t kErrInvalidFormat = 321;

EngineError ZlibError(int result) {
    return EngineError("zlib", result, plat::CompressionErrorText(result));
}

std::vector<unsigned char> ReadAt(const plat::File& file, std::int64_t offset, std::int64_t count) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    if (!file.ReadExactlyAt(offset, bytes.data(), bytes.size())) {
        throw EngineError("pylengine", kErrInputPastEnd, "Input past end of file");
    }
    return bytes;
}

plat::File OpenForReading(const std::string& path) {
    plat::File file = plat::File::OpenRead(path);
    if (!file.IsOpen() || file.Length() < 0) throw EngineError("pylengine", kErrFileNotFound, "File not found");
    return file;
}

// Writes `head` then `body` as the file at `path`, put in place over an older file only when complete.
void WriteFile(const std::string& path, const std::vector<unsigned char>& head,
               const std::vector<unsigned char>& body) {
    plat::PendingFile out(path);
    if (!out.IsOpen() || !out.Out().WriteAt(0, head.data(), head.size()) ||
        !out.Out().WriteAt(static_cast<std::int64_t>(head.size()), body.data(), body.size()) || !out.Commit()) {
        throw EngineError("pylengine", kErrFileAccess, "Path/File access error");
    }
}

std::vector<unsigned char> SizeField(std::int32_t size) {
    const auto bits = static_cast<std::uint32_t>(size);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8U),
            static_cast<unsigned char>(bits >> 16U), static_cast<unsigned char>(bits >> 24U)};
}

std::int32_t SizeFromField(const std::vector<unsigned char>& field) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kSizeFieldBytes; ++i) bits |= static_cast<std::uint32_t>(field[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// Replaces `buffer` by its zlib stream at `level` (0 to 9, -1 for zlib's default; others are refused).
void CompressBytes(std::vector<unsigned char>& buffer, std::int32_t level) {
    std::vector<unsigned char> stream;
    const int result = plat::CompressBytes(buffer, level, stream);
    if (result != plat::kCompressOk) throw ZlibError(result);
    buffer.swap(stream);
}

// Replaces the zlib stream in `buffer` by the bytes it restores, which must be exactly `size` bytes.
void UncompressBytes(std::vector<unsigned char>& buffer, std::int64_t size) {
    std::vector<unsigned char> restored(static_cast<std::size_t>(size));
    const int result = plat::UncompressBytes(buffer, restored);
    if (result != plat::kCompressOk) throw ZlibError(result);
    buffer.swap(restored);
}

void WritePrivateBlock(const SessionLog& log, const EngineSettings& settings, std::string_view member,
                       const std::string& source, const std::string& destination) {
    log.WriteErrorBlock(ErrorHeading(member),
                        {"Path=" + settings.Path, "Source file: " + source, "Destination file: " + destination},
                        CurrentErrorDetails());
}

bool CompressFileData(const SessionLog& log, const EngineSettings& settings, const std::string& source,
                      const std::string& destination, std::int32_t level) {
    try {
        const plat::File in = OpenForReading(source);
        const std::int64_t length = in.Length();
        if (length > kMaxUncompressedSize) {
            throw EngineError("pylengine", kErrInvalidArgument, "File too large to compress");
        }
        std::vector<unsigned char> bytes = ReadAt(in, 0, length);
        CompressBytes(bytes, level);
        WriteFile(destination, SizeField(static_cast<std::int32_t>(length)), bytes);
        return true;
    } catch (...) {
        WritePrivateBlock(log, settings, "private_zlib_compressfile", source, destination);
        return false;
    }
}

bool UncompressFileData(const SessionLog& log, const EngineSettings& settings, const std::string& source,
                        const std::string& destination) {
    try {
        const plat::File in = OpenForReading(source);
        const std::int64_t streamLength = in.Length() - kSizeFieldBytes;
        if (streamLength < 0) throw EngineError("pylengine", kErrInputPastEnd, "Input past end of file");
        const std::int32_t size = SizeFromField(ReadAt(in, 0, kSizeFieldBytes));
        // Sizes that no stream of this length could restore, or compress2 could not have written, are
        // refused before anything is allocated for them.
        if (size < 0 || size > kMaxUncompressedSize || size > streamLength * kMaxDeflateRatio ||
            streamLength > static_cast<std::int64_t>(plat::CompressedSizeBound(static_cast<std::size_t>(size)))) {
            throw EngineError("pylengine", kErrInvalidFormat, "Invalid file format");
        }
        std::vector<unsigned char> bytes = ReadAt(in, kSizeFieldBytes, streamLength);
        UncompressBytes(bytes, size);
        WriteFile(destination, {}, bytes);
        return true;
    } catch (...) {
        WritePrivateBlock(log, settings, "private_zlib_uncompressfile", source, destination);
        return false;
    }
}

}  // namespace

bool Lib::FileCompress(const std::string& sourceFullFilePath, const std::string& destinationFullFilePath,
                       std::int32_t quality) const {
    const CoreContext& core = CoreContext::Current();
    const EngineSettings& settings = core.Settings;
    const SessionLog log(core);
    ErrorDetails details;
    try {
        if (FileHasData(sourceFullFilePath) &&
            CompressFileData(log, settings, sourceFullFilePath, destinationFullFilePath, quality) &&
            FileHasData(destinationFullFilePath)) {
            return true;
        }
    } catch (...) {
        details = CurrentErrorDetails();
    }
    log.WriteErrorBlock(ErrorHeading("FileCompress"), {"Path=" + settings.Path, "Filename=" + sourceFullFilePath},
                        details);
    return false;
}

bool Lib::FileUncompress(const std::string& sourceFullFilePath, const std::string& destinationFullFilePath) const {
    const CoreContext& core = CoreContext::Current();
    const EngineSettings& settings = core.Settings;
    const SessionLog log(core);
    ErrorDetails details;
    try {
        if (FileHasData(sourceFullFilePath) &&
            UncompressFileData(log, settings, sourceFullFilePath, destinationFullFilePath)) {
            return true;
        }
    } catch (...) {
        details = CurrentErrorDetails();
    }
    log.WriteErrorBlock(ErrorHeading("FileUncompress"),
                        {"Error during file decompression.", "Path=" + settings.Path, "Filename=" + sourceFullFilePath},
                        details);
    return false;
}

}  // namespace pyl
