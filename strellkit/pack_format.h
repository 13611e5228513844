// The pack file layout: a nine-byte head (signature 0xB1 0x4D, member count, table length, table
// encryption), the stored file table of 29-byte entries, then the members' stored data back to back.
// Numbers are little-endian and signed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"

namespace strell::detail {

inline constexpr std::uint8_t kSignature0 = 0xB1;
inline constexpr std::uint8_t kSignature1 = 0x4D;
inline constexpr std::int64_t kPackHeadLength = 9;
inline constexpr std::size_t kEntryLength = 29;
inline constexpr std::size_t kNameLength = 20;
inline constexpr std::size_t kMaxMembers = 32767;

struct PackHead {
    std::int16_t FileCount = 0;
    std::int32_t HeaderLength = 0;
    std::uint8_t HeaderEncryption = 0;
};

ByteArray EncodeHead(const PackHead& head);
PackHead DecodeHead(const std::uint8_t* bytes);  // kPackHeadLength bytes

// The longest file-cipher form a file of `plainLength` bytes can take.
std::int64_t MaxEncipheredLength(std::int64_t plainLength);

// Judges a pack from its nine head bytes and its length alone, before anything else is read: the signature,
// at least one member, a table inside the file, and a HeaderLength that a table of FileCount entries can
// have (exactly 29 bytes an entry when plain, at most its longest enciphered form otherwise).
bool HeadIsSound(const std::uint8_t* bytes, std::int64_t fileLength);

// True when the entries describe a data area of `dataLength` bytes exactly: in order, the first at Offset 1,
// each next one where the previous one ends, the last ending at the end of the data area.
bool TableDescribesData(const std::vector<PackTableEntry>& entries, std::int64_t dataLength);

// A reference name as stored: cut to 20 bytes or padded with spaces.
std::string StoredName(std::string_view name);

ByteArray EncodeTable(const std::vector<PackTableEntry>& entries);
// False unless `bytes` holds exactly `count` entries.
bool DecodeTable(const ByteArray& bytes, std::size_t count, std::vector<PackTableEntry>& entries);

char LowerAscii(char c);

// Requested and stored names match when they agree after trimming spaces, ignoring the case of letters.
bool NamesMatch(std::string_view requested, std::string_view stored);

}  // namespace strell::detail
