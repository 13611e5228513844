// File helpers shared by the pack writer and the pack reader.
#include "pack_files.h"

#include <algorithm>
#include <cerrno>

#include "status.h"

namespace strell::detail {

namespace {

// Plain members are copied in pieces of this size.
constexpr std::int64_t kCopyPiece = 256 * 1024;

}  // namespace

// Results of the deletions are ignored, so a path whose file was never created does no harm to the
// rest of the list.
WorkFileGuard::~WorkFileGuard() {
    for (const auto& path : paths_) plat::DeleteFile(path);
}

ByteArray ReadWholeFile(const std::string& path, const std::string& label) {
    errno = 0;
    const plat::File in = plat::File::OpenRead(path);
    if (!in.IsOpen()) throw SystemError("cannot open " + label);
    const std::int64_t length = in.Length();
    // Must come before the conversion to an unsigned size, which would turn a negative length into
    // a huge allocation.
    if (length < 0) throw SystemError("cannot read " + label);
    ByteArray bytes(static_cast<std::size_t>(length));
    if (!in.ReadExactlyAt(0, bytes.data(), bytes.size())) throw SystemError("cannot read " + label);
    return bytes;
}

void WriteWholeFile(const std::string& path, const ByteArray& bytes, const std::string& label) {
    errno = 0;
    plat::File out = plat::File::CreateTruncate(path);
    // The tests run left to right and stop at the first failure; closing is part of the check, so
    // an error reported only at close still counts as a failed write.
    if (!out.IsOpen() || !out.WriteAt(0, bytes.data(), bytes.size()) || !out.Close()) {
        throw SystemError("cannot write " + label);
    }
}

// A count of zero copies nothing; a negative one is not allowed, since it would size the buffer.
void CopyRange(const plat::File& in, std::int64_t offset, std::int64_t count, plat::File& out, std::int64_t outOffset,
               const std::string& inLabel, const std::string& outLabel) {
    ByteArray piece(static_cast<std::size_t>(std::min(count, kCopyPiece)));
    for (std::int64_t done = 0; done < count;) {
        const auto size = static_cast<std::size_t>(std::min(count - done, kCopyPiece));
        // Cleared before each read so that a zero afterwards means the data ran out, reported as a
        // data error, and anything else a system failure.
        errno = 0;
        if (!in.ReadExactlyAt(offset + done, piece.data(), size)) {
            if (errno == 0) throw DataError(inLabel + " ends before its stated length");
            throw SystemError("cannot read " + inLabel);
        }
        if (!out.WriteAt(outOffset + done, piece.data(), size)) throw SystemError("cannot write " + outLabel);
        done += static_cast<std::int64_t>(size);
    }
}

}  // namespace strell::detail
