// Reading and writing the pack head and file table.
#include "pack_format.h"

#include <algorithm>
#include <utility>

#include "cipher_blocks.h"
#include "status.h"

namespace strell::detail {

namespace {

// Emits the lowest byte first, so 0x0102 in two bytes becomes 02 01. Callers cast signed fields to
// unsigned, which keeps their bit pattern for the way back.
void PutLittleEndian(ByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Each byte is widened to unsigned before the shift, as moving a high fourth byte by 24 would
// otherwise reach the sign bit of an int.
std::uint32_t GetLittleEndian(const std::uint8_t* in, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

}  // namespace

// Works on A to Z alone, independent of the locale, so bytes above 127 in a name compare
// unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The fields take 2 + 2 + 4 + 1 = 9 bytes, and DecodeHead reads them at the same fixed positions.
ByteArray EncodeHead(const PackHead& head) {
    ByteArray out = {kSignature0, kSignature1};
    PutLittleEndian(out, static_cast<std::uint16_t>(head.FileCount), 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(head.HeaderLength), 4);
    out.push_back(head.HeaderEncryption);
    return out;
}

// Needs nine readable bytes and judges nothing; a stored count of FF FF comes back as -1, which
// HeadIsSound refuses.
PackHead DecodeHead(const std::uint8_t* bytes) {
    PackHead head;
    head.FileCount = static_cast<std::int16_t>(GetLittleEndian(bytes + 2, 2));
    head.HeaderLength = static_cast<std::int32_t>(GetLittleEndian(bytes + 4, 4));
    head.HeaderEncryption = bytes[8];
    return head;
}

// Gives an upper bound, since real block sizes are random. For 1001 bytes the chunks are 999 and
// 2: the first counts five blocks, 1998 + 60, the second one block, 4 + 12, in total 2074.
std::int64_t MaxEncipheredLength(std::int64_t plainLength) {
    // The file cipher's chunks (999 bytes, then 1000, never leaving one byte alone) and, within each chunk,
    // blocks of at least 201 bytes while 256 or more remain; a block adds at most 12 bytes to its units.
    constexpr std::int64_t kBlockOverhead = 12;
    std::int64_t total = 0;
    for (std::int64_t readPos = 0; readPos < plainLength;) {
        const std::int64_t remaining = plainLength - readPos;
        std::int64_t size = remaining < 1000 ? remaining : (readPos == 0 ? 999 : 1000);
        // Keeps a last single byte from standing alone: 1000 bytes are counted as 998 and 2, not
        // 999 and 1.
        if (remaining - size == 1) --size;
        std::int64_t blocks = 0;
        std::int64_t left = size;
        // Stepping by the smallest block size gives the largest possible number of blocks, and so
        // the most overhead.
        for (; left >= static_cast<std::int64_t>(kWholeRemainderBelow); left -= kMinBlockBytes) ++blocks;
        if (left > 0) ++blocks;
        total += 2 * size + kBlockOverhead * blocks;
        readPos += size;
    }
    return total;
}

bool HeadIsSound(const std::uint8_t* bytes, std::int64_t fileLength) {
    // The length is tested first, so the signature is looked at only when the file is long enough
    // for a head.
    if (fileLength < kPackHeadLength || bytes[0] != kSignature0 || bytes[1] != kSignature1) return false;
    const PackHead head = DecodeHead(bytes);
    if (head.FileCount < 1 || head.HeaderLength < 0) return false;
    if (kPackHeadLength + head.HeaderLength > fileLength) return false;
    const std::int64_t plainTable = static_cast<std::int64_t>(kEntryLength) * head.FileCount;
    switch (head.HeaderEncryption) {
        case 1:
            // An enciphered table has no single correct length because fillers and block sizes
            // vary, so only the upper limit can be tested. With two keys the second pass enciphers
            // the output of the first, hence the nested bound.
            return head.HeaderLength <= MaxEncipheredLength(plainTable);
        case 2:
            return head.HeaderLength <= MaxEncipheredLength(MaxEncipheredLength(plainTable));
        default:
            return head.HeaderLength == plainTable;
    }
}

// Members must lie end to end with no gap or overlap and fill the data area exactly. Lengths 10, 0
// and 5 need offsets 1, 11 and 11 and a data length of 15. The running position has 64 bits, so
// adding up 32-bit lengths does not overflow it.
bool TableDescribesData(const std::vector<PackTableEntry>& entries, std::int64_t dataLength) {
    std::int64_t next = 1;
    for (const auto& entry : entries) {
        if (entry.Offset != next || entry.Length < 0) return false;
        next += entry.Length;
    }
    return next - 1 == dataLength;
}

std::string StoredName(std::string_view name) {
    std::string stored(kNameLength, ' ');
    std::copy_n(name.begin(), std::min(name.size(), kNameLength), stored.begin());
    return stored;
}

ByteArray EncodeTable(const std::vector<PackTableEntry>& entries) {
    ByteArray out;
    out.reserve(entries.size() * kEntryLength);
    for (const auto& entry : entries) {
        // Names are fitted again here, so every entry has the fixed size even when the caller's
        // name is not padded.
        const std::string name = StoredName(entry.ReferenceName);
        out.insert(out.end(), name.begin(), name.end());
        PutLittleEndian(out, static_cast<std::uint32_t>(entry.Offset), 4);
        PutLittleEndian(out, static_cast<std::uint32_t>(entry.Length), 4);
        out.push_back(entry.Encryption);
    }
    return out;
}

bool DecodeTable(const ByteArray& bytes, std::size_t count, std::vector<PackTableEntry>& entries) {
    // This exact size test keeps the reads below in bounds; on a mismatch the caller's entries
    // stay untouched.
    if (bytes.size() != count * kEntryLength) return false;
    entries.clear();
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = bytes.data() + i * kEntryLength;
        PackTableEntry entry;
        // The explicit length keeps the padding spaces and any zero bytes; the spaces are dropped
        // only when names are compared.
        entry.ReferenceName = std::string(reinterpret_cast<const char*>(at), kNameLength);
        entry.Offset = static_cast<std::int32_t>(GetLittleEndian(at + kNameLength, 4));
        entry.Length = static_cast<std::int32_t>(GetLittleEndian(at + kNameLength + 4, 4));
        entry.Encryption = at[kNameLength + 8];
        entries.push_back(std::move(entry));
    }
    return true;
}

// Applies the same rule as ReferenceNameKey without building strings, so a change to one must be
// made in the other. " Map.TXT" matches "map.txt  ", but a request longer than the stored size is
// not cut and finds nothing.
bool NamesMatch(std::string_view requested, std::string_view stored) {
    const std::string_view a = TrimSpaces(requested);
    const std::string_view b = TrimSpaces(stored);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace strell::detail

namespace strell {

using detail::LowerAscii;

std::string StoredReferenceName(std::string_view name) {
    return detail::StoredName(name);
}

std::string ReferenceNameKey(std::string_view name) {
    std::string key(detail::TrimSpaces(name));
    for (char& c : key) c = LowerAscii(c);
    return key;
}

}  // namespace strell
