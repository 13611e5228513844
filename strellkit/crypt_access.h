// The file cipher as the pack object uses it: errors are thrown with their own numbers and name the files by
// labels the caller gives (a member's name rather than a private work file), and deciphering is strict.
#pragma once

#include <string>
#include <string_view>

#include "strellkit/strell_crypt.h"

namespace strell::detail {

// A source and destination path, and how error descriptions name them.
struct FileJob {
    std::string source;
    std::string dest;
    std::string sourceLabel;
    std::string destLabel;
};

struct CryptAccess {
    // Throw StrellError on failure; the key goes through the key rule without warnings.
    static void EncryptFile(StrellCrypt& crypt, std::string_view key, const FileJob& job);
    // Fails on any unit the key cannot have made, and on bytes between or after the blocks.
    static void DecryptFile(StrellCrypt& crypt, std::string_view key, const FileJob& job);
};

}  // namespace strell::detail
