// StrellCrypt: enciphers and deciphers texts, byte arrays and files with a one-letter key ("A" to "Z").
// Every member reports through the object's status text (GetLastOpDesc): warnings, then one line that
// reads "Operation completed successfully." or ends with "-- operation failed.".
//
// Texts are byte strings: each char of a std::string is one byte value 0..255.
// Byte arrays are index ranges with an explicit lower bound; a std::vector counts as lower bound 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "strellkit/export.h"

namespace strell {

namespace detail {
struct CryptAccess;  // the library's own file members with strict deciphering
}

using ByteArray = std::vector<std::uint8_t>;

// Called once per cipher block or file chunk during the long-running members, so that a caller can keep
// a window responsive or show progress. It must not call back into the object that is working.
using ProgressCallback = std::function<void()>;

class STRELL_API StrellCrypt {
public:
    StrellCrypt();  // seeds the object's random source from the clock
    ~StrellCrypt();
    StrellCrypt(const StrellCrypt&) = delete;
    StrellCrypt& operator=(const StrellCrypt&) = delete;

    const std::string& GetLastOpDesc() const;
    // True when the last call did what it was asked (its status text ends with the success line); false
    // after a refused or failed call, and before the first.
    [[nodiscard]] bool Succeeded() const;

    // One cipher block for a text of 1 to 255 bytes, at least minLength bytes long; "" on failure.
    std::string EncryptText(std::string_view alphaKey, std::string_view textToEncrypt, std::int32_t minLength = 0);
    // The plain text of one cipher block; "" on failure.
    std::string DecryptText(std::string_view alphaKey, std::string_view textToDecrypt);

    // The array's elements run from index lowerBound to lowerBound + size - 1. It is refused unless its upper
    // bound is at least 1 and its lower bound at most 0; only the elements from index 0 on take part.
    // The output is rebuilt from index 0; on failure it is one zero byte.
    void EncryptByteArray(std::string_view alphaKey, std::span<const std::uint8_t> originalBytes,
                          std::int32_t lowerBound, ByteArray& encryptedBytes);
    void DecryptByteArray(std::string_view alphaKey, std::span<const std::uint8_t> originalBytes,
                          std::int32_t lowerBound, ByteArray& decryptedBytes);
    void EncryptByteArray(std::string_view alphaKey, const ByteArray& originalBytes, ByteArray& encryptedBytes) {
        EncryptByteArray(alphaKey, originalBytes, 0, encryptedBytes);
    }
    void DecryptByteArray(std::string_view alphaKey, const ByteArray& originalBytes, ByteArray& decryptedBytes) {
        DecryptByteArray(alphaKey, originalBytes, 0, decryptedBytes);
    }

    // Write the enciphered (deciphered) form of the source file to destPath. The destination is written under
    // a temporary name and replaces an existing file only when the whole call succeeded.
    void EncryptFile(std::string_view alphaKey, const std::string& sourcePath, const std::string& destPath);
    void DecryptFile(std::string_view alphaKey, const std::string& sourcePath, const std::string& destPath);

    void SetProgressCallback(ProgressCallback callback);

private:
    friend struct detail::CryptAccess;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace strell
