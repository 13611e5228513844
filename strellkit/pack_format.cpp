// Reading and writing the pack head and file table.
#include "pack_format.h"

#include <algorithm>
#include <utility>

#include "status.h"

namespace strell::detail {

namespace {

void PutLittleEndian(ByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t GetLittleEndian(const std::uint8_t* in, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

ByteArray EncodeHead(const PackHead& head) {
    ByteArray out = {kSignature0, kSignature1};
    PutLittleEndian(out, static_cast<std::uint16_t>(head.FileCount), 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(head.HeaderLength), 4);
    out.push_back(head.HeaderEncryption);
    return out;
}

PackHead DecodeHead(const std::uint8_t* bytes) {
    PackHead head;
    head.FileCount = static_cast<std::int16_t>(GetLittleEndian(bytes + 2, 2));
    head.HeaderLength = static_cast<std::int32_t>(GetLittleEndian(bytes + 4, 4));
    head.HeaderEncryption = bytes[8];
    return head;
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
        const std::string name = StoredName(entry.ReferenceName);
        out.insert(out.end(), name.begin(), name.end());
        PutLittleEndian(out, static_cast<std::uint32_t>(entry.Offset), 4);
        PutLittleEndian(out, static_cast<std::uint32_t>(entry.Length), 4);
        out.push_back(entry.Encryption);
    }
    return out;
}

bool DecodeTable(const ByteArray& bytes, std::size_t count, std::vector<PackTableEntry>& entries) {
    if (bytes.size() != count * kEntryLength) return false;
    entries.clear();
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = bytes.data() + i * kEntryLength;
        PackTableEntry entry;
        entry.ReferenceName = std::string(reinterpret_cast<const char*>(at), kNameLength);
        entry.Offset = static_cast<std::int32_t>(GetLittleEndian(at + kNameLength, 4));
        entry.Length = static_cast<std::int32_t>(GetLittleEndian(at + kNameLength + 4, 4));
        entry.Encryption = at[kNameLength + 8];
        entries.push_back(std::move(entry));
    }
    return true;
}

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
