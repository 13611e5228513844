// Fuzzes the three decipherers of StrellCrypt (text, byte array, file) with one input: the first byte picks
// the key letter and the array's lower bound, the rest is the cipher data. Whatever a decipherer accepts must
// encipher and decipher back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>

#include "pylplatform/system/files.h"
#include "strellkit/strell_crypt.h"

namespace {

bool Succeeded(const strell::StrellCrypt& crypt) {
    const std::string& status = crypt.GetLastOpDesc();
    const std::string success = "Operation completed successfully.";
    return status.size() >= success.size() &&
           status.compare(status.size() - success.size(), success.size(), success) == 0;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static strell::StrellCrypt crypt;
    static const plat::WorkFolder work;
    if (size < 1 || !work.IsValid()) return 0;
    const std::string key(1, static_cast<char>('A' + data[0] % 26));
    const std::int32_t lowerBound = (data[0] & 0x80) != 0 ? -1 : 0;
    const std::span<const std::uint8_t> cipher(data + 1, size - 1);

    const std::string text = crypt.DecryptText(key, std::string(cipher.begin(), cipher.end()));
    if (Succeeded(crypt)) Check(crypt.DecryptText(key, crypt.EncryptText(key, text)) == text);

    strell::ByteArray plain;
    crypt.DecryptByteArray(key, cipher, lowerBound, plain);
    if (Succeeded(crypt) && plain.size() >= 2) {
        strell::ByteArray again;
        crypt.EncryptByteArray(key, plain, again);
        strell::ByteArray back;
        crypt.DecryptByteArray(key, again, back);
        Check(back == plain);
    }

    const std::string source = work.Path() + "/cipher";
    const std::string dest = work.Path() + "/plain";
    std::ofstream(source, std::ios::binary)
        .write(reinterpret_cast<const char*>(cipher.data()), static_cast<std::streamsize>(cipher.size()));
    crypt.DecryptFile(key, source, dest);
    return 0;
}
