// OutputFile: a finished file of the library (an enciphered or deciphered file, a pack, an extracted member)
// is written under a short temporary name beside its destination, flushed to the disk and renamed over it only
// when complete.
#pragma once

#include <string>

#include "pylplatform/system/files.h"

namespace strell::detail {

class OutputFile {
public:
    // Creates the temporary file; throws StrellError (naming `label`) when it cannot. The file gets the mode
    // that a new file of the process gets (0666 less the umask).
    OutputFile(const std::string& destination, const std::string& label);
    ~OutputFile();  // removes the temporary file unless it was committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    plat::File& Out() { return file_; }
    const std::string& Destination() const { return destination_; }
    // Closes the file and renames it over the destination, keeping the mode of a file it replaces; throws
    // StrellError when it cannot (the temporary file is then removed).
    void Commit();

private:
    void Discard();

    std::string destination_;
    std::string label_;
    std::string tempPath_;
    plat::File file_;
};

}  // namespace strell::detail
