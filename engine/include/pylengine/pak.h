// Pak archives: packing files into one archive, unpacking entries into the media folder, clean-up.
// Its members act on the engine context of the calling thread.
//
// The archive ("Pyl Pak v.1"; numbers little-endian): a 50-byte signature, five 50-byte reserved fields,
// the password length (1 byte) and the password bytes XORed with a fixed scramble byte, the entry count
// minus 1 (32-bit signed), one 36-byte entry per file (the name, blank-filled or cut to 32 bytes, and the
// size, 32-bit signed), then the file data, XORed with the key text, whose position runs on over all
// entries. A secure archive is XORed once more, byte for byte, with the scramble byte.
// The password only obfuscates the archive; it is no protection and is never logged.
#pragma once

#include <string>
#include <vector>

#include "pylengine/export.h"

namespace pyl {

class PYL_API Pak {
public:
    // Writes one entry per path of `fileArray` (in order) into the archive at `fullFilePath`. The archive
    // is written under a temporary name and put in place only when complete, so a failure leaves an
    // earlier archive of that name untouched. Fails (false, with a block in the log) on an empty list, a
    // missing, empty or unreadable file, a name that unpacking would refuse, a password longer than 255
    // characters, an empty key text or a write failure.
    [[nodiscard]] bool Pack(const std::vector<std::string>& fileArray, const std::string& fullFilePath,
                            const std::string& password, const std::string& keyString, bool secure = false) const;

    // Unpacks the archive `fileNameOnly` (relative to the engine's path) into the engine's path. The
    // password must match exactly. With `thisFileOnly` of at least 2 characters only the entries of that
    // name (ignoring case and surrounding blanks) are written. The archive is checked as a whole before
    // anything is written (entry names, count and sizes against the file length); then every selected
    // entry is written into a temporary work folder inside the engine's path, and only when all of them
    // are written are they renamed onto their targets, so a failure leaves the files of the folder as they
    // were. An entry whose target is a folder fails the unpack. On success the unpacked-file list becomes
    // the files written; on failure it keeps its content.
    [[nodiscard]] bool UnPack(const std::string& fileNameOnly, const std::string& password,
                              const std::string& keyString, bool secure = false,
                              const std::string& thisFileOnly = "") const;

    // Deletes the files of the last unpack that still hold at least 2 bytes; with `leaveAudioFiles` files
    // ending in MID, WAV, RMI or MP3 (any case) stay. The list is kept; failures are ignored.
    void CleanUp(bool leaveAudioFiles = false) const;
};

}  // namespace pyl
