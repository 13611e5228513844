// StrellCrypt: the text, byte-array and file members of the key-letter cipher.
#include "strellkit/strell_crypt.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <utility>

#include "cipher_blocks.h"
#include "crypt_access.h"
#include "output_file.h"
#include "pylplatform/system/files.h"
#include "pylplatform/system/random.h"
#include "status.h"

namespace strell {

using detail::StatusText;

namespace {

constexpr std::size_t kMaxTextLength = 255;
// Fewer bytes than this from a position to the end of a file cannot hold a block the file cipher writes.
constexpr std::int64_t kMinFileBlock = 12;
// The first chunk of a file is one byte shorter than the others.
constexpr std::int64_t kFirstChunk = 999;
constexpr std::int64_t kChunk = 1000;
constexpr std::size_t kIoPiece = 256 * 1024;
// The longest block a head can announce: 15 front filler bytes, 255 units, 255 back filler bytes.
constexpr std::size_t kLongestBlock = detail::kHeadLength + 15 + 2 * 255 + 255;

bool HasProperBounds(std::size_t size, std::int32_t lowerBound) {
    const std::int64_t upperBound = static_cast<std::int64_t>(lowerBound) + static_cast<std::int64_t>(size) - 1;
    return upperBound >= 1 && lowerBound <= 0;
}

// The elements of an array from index 0 to its upper bound.
std::span<const std::uint8_t> FromIndexZero(std::span<const std::uint8_t> bytes, std::int32_t lowerBound) {
    return bytes.subspan(static_cast<std::size_t>(-static_cast<std::int64_t>(lowerBound)));
}

// Sequential reads of a file through one buffer.
class ReadWindow {
public:
    ReadWindow(const plat::File& file, std::int64_t length, const std::string& label)
        : file_(file), length_(length), label_(label) {}

    // `count` bytes at `pos`; the caller keeps pos + count within the file's length.
    std::span<const std::uint8_t> At(std::int64_t pos, std::size_t count) {
        if (pos < start_ ||
            pos + static_cast<std::int64_t>(count) > start_ + static_cast<std::int64_t>(buffer_.size())) {
            const auto size =
                static_cast<std::size_t>(std::min<std::int64_t>(std::max(kIoPiece, count), length_ - pos));
            buffer_.resize(size);
            if (!file_.ReadExactlyAt(pos, buffer_.data(), size)) throw detail::SystemError("cannot read " + label_);
            start_ = pos;
        }
        return std::span<const std::uint8_t>(buffer_).subspan(static_cast<std::size_t>(pos - start_), count);
    }

private:
    const plat::File& file_;
    std::int64_t length_;
    const std::string& label_;
    std::int64_t start_ = 0;
    ByteArray buffer_;
};

// Appends to a file through one buffer.
class WriteBuffer {
public:
    WriteBuffer(plat::File& file, const std::string& label) : file_(file), label_(label) {}

    void Write(std::span<const std::uint8_t> bytes) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        if (buffer_.size() >= kIoPiece) Flush();
    }
    void Flush() {
        if (!file_.WriteAt(position_, buffer_.data(), buffer_.size()))
            throw detail::SystemError("cannot write " + label_);
        position_ += static_cast<std::int64_t>(buffer_.size());
        buffer_.clear();
    }

private:
    plat::File& file_;
    const std::string& label_;
    std::int64_t position_ = 0;
    ByteArray buffer_;
};

}  // namespace

// The object is exported; its state stays inside the library.
struct __attribute__((visibility("hidden"))) StrellCrypt::Impl {
    StatusText status;
    plat::Random random = plat::Random::FromClock();
    ProgressCallback progress;

    void Progress() const {
        if (progress) progress();
    }

    // The checks both file members start with; false when the call ends there.
    bool StartFileCall(std::string_view alphaKey, const std::string& sourcePath, const std::string& destPath,
                       char& letter) {
        status.Clear();
        if (sourcePath.empty() || destPath.empty()) {
            status.Add("Source or Destination Path was empty string -- operation failed.");
            return false;
        }
        if (!plat::IsRegularFile(sourcePath)) {
            status.Add("Source File was not located -- operation failed.");
            return false;
        }
        if (detail::TrimSpaces(sourcePath) == detail::TrimSpaces(destPath) || plat::IsSameFile(sourcePath, destPath)) {
            status.Add("SourcePath is the same as DestPath -- operation failed.");
            return false;
        }
        letter = detail::ApplyKeyRule(alphaKey, "AlphaKey", status);
        return true;
    }

    // Runs the body of a file call: the source opened, the destination pending until the body returns.
    // Throws StrellError; the labels name the two files in its description.
    template <typename Body>
    static void RunFileJob(const detail::FileJob& job, Body body) {
        errno = 0;
        const plat::File in = plat::File::OpenRead(job.source);
        if (!in.IsOpen()) throw detail::SystemError("cannot open " + job.sourceLabel);
        const std::int64_t length = in.Length();
        if (length < 0) throw detail::SystemError("cannot read " + job.sourceLabel);
        detail::OutputFile out(job.dest, job.destLabel);
        WriteBuffer writer(out.Out(), job.destLabel);
        body(in, length, writer);
        writer.Flush();
        out.Commit();
    }

    void Encrypt(int keyValue, const detail::FileJob& job) {
        RunFileJob(job, [&](const plat::File& in, std::int64_t length, WriteBuffer& out) {
            ReadWindow window(in, length, job.sourceLabel);
            ByteArray blocks;
            std::int64_t readPos = 0;
            while (readPos < length) {
                const std::int64_t remaining = length - readPos;
                std::int64_t size = remaining < kChunk ? remaining : (readPos == 0 ? kFirstChunk : kChunk);
                // Never leave a single byte for a last chunk: the previous chunk gives one up instead.
                if (remaining - size == 1) --size;
                const auto chunk = window.At(readPos, static_cast<std::size_t>(size));
                blocks.clear();
                if (chunk.size() == 1) {
                    // A one-byte file: one unit, with back filler enough for the 12 bytes a file block needs.
                    detail::BlockShape shape = detail::DrawShape(random);
                    shape.back = std::max(shape.back, static_cast<int>(kMinFileBlock) -
                                                          static_cast<int>(detail::kHeadLength + shape.front + 2));
                    detail::AppendBlock(blocks, chunk, keyValue, shape, random);
                } else {
                    detail::AppendBlocks(blocks, chunk, keyValue, random, progress);
                }
                out.Write(blocks);
                readPos += size;
                Progress();
            }
        });
    }

    // Leniently, bytes that start no block are skipped and units made with another key give wrong bytes.
    // Strictly, the file must be blocks back to back and every unit one that the key makes.
    void Decrypt(int keyValue, const detail::FileJob& job, bool strict) {
        RunFileJob(job, [&](const plat::File& in, std::int64_t length, WriteBuffer& out) {
            ReadWindow window(in, length, job.sourceLabel);
            ByteArray plain;
            // Fewer than 12 bytes at the end are left alone, since every block the file cipher writes is at
            // least that long.
            std::int64_t pos = 0;
            while (length - pos >= kMinFileBlock) {
                const auto start = window.At(pos, 2);
                if (start[0] != detail::kMarker || (start[1] & 7) != 7) {
                    if (strict) {
                        throw detail::DataError(job.sourceLabel + " holds no cipher block at byte " +
                                                std::to_string(pos));
                    }
                    ++pos;
                    continue;
                }
                const auto block = window.At(pos, static_cast<std::size_t>(std::min<std::int64_t>(
                                                      static_cast<std::int64_t>(kLongestBlock), length - pos)));
                detail::BlockHead head;
                if (!detail::ReadBlockHead(block, head)) {
                    throw detail::DataError("the cipher block at byte " + std::to_string(pos) + " of " +
                                            job.sourceLabel + " runs past its end");
                }
                plain.clear();
                if (!detail::DecodeUnits(block, head, keyValue, plain, strict)) {
                    throw detail::DataError("the cipher block at byte " + std::to_string(pos) + " of " +
                                            job.sourceLabel + " does not decipher under this key");
                }
                out.Write(plain);
                pos += static_cast<std::int64_t>(head.Length());
                Progress();
            }
            if (strict && pos != length) {
                throw detail::DataError(job.sourceLabel + " ends inside a cipher block");
            }
        });
    }
};

StrellCrypt::StrellCrypt() : impl_(std::make_unique<Impl>()) {}
StrellCrypt::~StrellCrypt() = default;

const std::string& StrellCrypt::GetLastOpDesc() const {
    return impl_->status.Text();
}

bool StrellCrypt::Succeeded() const {
    return impl_->status.Succeeded();
}

void StrellCrypt::SetProgressCallback(ProgressCallback callback) {
    impl_->progress = std::move(callback);
}

std::string StrellCrypt::EncryptText(std::string_view alphaKey, std::string_view textToEncrypt,
                                     std::int32_t minLength) {
    StatusText& status = impl_->status;
    status.Clear();
    if (textToEncrypt.empty() || textToEncrypt.size() > kMaxTextLength) {
        status.Add("Text to Encrypt was out of size range (1 to 255 characters) -- operation failed.");
        return {};
    }
    const int keyValue = detail::KeyValueOf(detail::ApplyKeyRule(alphaKey, "AlphaKey", status));
    const std::size_t units = textToEncrypt.size();
    detail::BlockShape shape = detail::DrawShape(impl_->random);
    if (static_cast<std::int64_t>(minLength) > static_cast<std::int64_t>(shape.Length(units))) {
        shape.back = minLength - static_cast<int>(detail::kHeadLength + shape.front + 2 * units);
    }
    if (shape.back >= 256) {
        status.Add("Too much 'Back Padding' required -- operation failed.");
        return {};
    }
    ByteArray block;
    const auto* plain = reinterpret_cast<const std::uint8_t*>(textToEncrypt.data());
    detail::AppendBlock(block, std::span(plain, units), keyValue, shape, impl_->random);
    status.Succeed();
    return {block.begin(), block.end()};
}

std::string StrellCrypt::DecryptText(std::string_view alphaKey, std::string_view textToDecrypt) {
    StatusText& status = impl_->status;
    status.Clear();
    if (textToDecrypt.empty()) {
        status.Add("Text to Decrypt was out of size range (at least 1 character) -- operation failed.");
        return {};
    }
    const std::span cipher(reinterpret_cast<const std::uint8_t*>(textToDecrypt.data()), textToDecrypt.size());
    // A text too short for its head or its units, or a head without units, is as improper as a wrong marker.
    detail::BlockHead head;
    if (cipher[0] != detail::kMarker || cipher.size() < 2 || (cipher[1] & 0x0F) != detail::kKind ||
        !detail::ReadBlockHead(cipher, head) || head.units == 0) {
        status.Add("Improper header information found -- operation failed.");
        return {};
    }
    const int keyValue = detail::KeyValueOf(detail::ApplyKeyRule(alphaKey, "AlphaKey", status));
    ByteArray plain;
    detail::DecodeUnits(cipher, head, keyValue, plain);
    status.Succeed();
    return {plain.begin(), plain.end()};
}

void StrellCrypt::EncryptByteArray(std::string_view alphaKey, std::span<const std::uint8_t> originalBytes,
                                   std::int32_t lowerBound, ByteArray& encryptedBytes) {
    StatusText& status = impl_->status;
    status.Clear();
    encryptedBytes.assign(1, 0);
    if (!HasProperBounds(originalBytes.size(), lowerBound)) {
        status.Add("Inbound Byte Array has improper bounds -- operation failed.");
        return;
    }
    const int keyValue = detail::KeyValueOf(detail::ApplyKeyRule(alphaKey, "AlphaKey", status));
    ByteArray blocks;
    detail::AppendBlocks(blocks, FromIndexZero(originalBytes, lowerBound), keyValue, impl_->random, impl_->progress);
    encryptedBytes = std::move(blocks);
    status.Succeed();
}

void StrellCrypt::DecryptByteArray(std::string_view alphaKey, std::span<const std::uint8_t> originalBytes,
                                   std::int32_t lowerBound, ByteArray& decryptedBytes) {
    StatusText& status = impl_->status;
    status.Clear();
    decryptedBytes.assign(1, 0);
    if (!HasProperBounds(originalBytes.size(), lowerBound)) {
        status.Add("Inbound Byte Array has improper bounds -- operation failed.");
        return;
    }
    const int keyValue = detail::KeyValueOf(detail::ApplyKeyRule(alphaKey, "AlphaKey", status));
    const std::span<const std::uint8_t> cipher = FromIndexZero(originalBytes, lowerBound);
    ByteArray plain;
    std::size_t pos = 0;
    // Blocks follow each other until the position reaches the upper bound; a single byte left over is ignored.
    do {
        detail::BlockHead head;
        if (!detail::ReadBlockHead(cipher.subspan(pos), head)) {
            status.Add("Improper header information found -- operation failed.");
            return;
        }
        detail::DecodeUnits(cipher.subspan(pos), head, keyValue, plain);
        pos += head.Length();
        impl_->Progress();
    } while (pos < cipher.size() - 1);
    decryptedBytes = std::move(plain);
    status.Succeed();
}

namespace {

detail::FileJob PublicJob(const std::string& sourcePath, const std::string& destPath) {
    return {sourcePath, destPath, "the source file '" + sourcePath + "'", "the destination file '" + destPath + "'"};
}

}  // namespace

void StrellCrypt::EncryptFile(std::string_view alphaKey, const std::string& sourcePath, const std::string& destPath) {
    char letter = 'A';
    if (!impl_->StartFileCall(alphaKey, sourcePath, destPath, letter)) return;
    try {
        impl_->Encrypt(detail::KeyValueOf(letter), PublicJob(sourcePath, destPath));
        impl_->status.Succeed();
    } catch (const std::exception& error) {
        impl_->status.Add(detail::UnexpectedErrorLine(error));
    }
}

void StrellCrypt::DecryptFile(std::string_view alphaKey, const std::string& sourcePath, const std::string& destPath) {
    char letter = 'A';
    if (!impl_->StartFileCall(alphaKey, sourcePath, destPath, letter)) return;
    try {
        impl_->Decrypt(detail::KeyValueOf(letter), PublicJob(sourcePath, destPath), false);
        impl_->status.Succeed();
    } catch (const std::exception& error) {
        impl_->status.Add(detail::UnexpectedErrorLine(error));
    }
}

namespace detail {

namespace {

int KeyValueOfArgument(std::string_view key) {
    StatusText ignored;
    return KeyValueOf(ApplyKeyRule(key, "AlphaKey", ignored));
}

}  // namespace

void CryptAccess::EncryptFile(StrellCrypt& crypt, std::string_view key, const FileJob& job) {
    crypt.impl_->Encrypt(KeyValueOfArgument(key), job);
}

void CryptAccess::DecryptFile(StrellCrypt& crypt, std::string_view key, const FileJob& job) {
    crypt.impl_->Decrypt(KeyValueOfArgument(key), job, true);
}

}  // namespace detail

}  // namespace strell
