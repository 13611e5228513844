// OutputFile: temporary file beside the destination, flushed and renamed over it on success.
#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "pylplatform/system/random.h"
#include "status.h"

namespace strell::detail {

namespace {

// ".sk" and eight capitals and ".tmp": short and of one length, so that a destination whose own name is
// near the file system's limit still gets a temporary name beside it.
constexpr int kTempLetters = 8;
constexpr int kTempAttempts = 100;

std::string TempName(plat::Random& random) {
    std::string name = ".sk";
    for (int i = 0; i < kTempLetters; ++i) name += static_cast<char>('A' + random.Range(0, 25));
    return name + ".tmp";
}

StrellError FromErrorCode(const std::error_code& ec, const std::string& what) {
    return StrellError(ec.value(), what + ": " + ec.message());
}

}  // namespace

OutputFile::OutputFile(const std::string& destination, const std::string& label)
    : destination_(plat::NativePath(destination)), label_(label) {
    if (destination_.empty()) throw StrellError(ENOENT, "the path of " + label_ + " is empty");
    std::string folder = plat::FolderOf(destination_);
    if (folder.empty()) folder = ".";
    plat::Random random = plat::Random::FromClock();
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const std::string candidate = folder + "/" + TempName(random);
        // Exclusive creation through the C library gives the mode 0666 less the umask.
        errno = 0;
        std::FILE* created = std::fopen(candidate.c_str(), "wbx");
        if (created == nullptr) {
            if (errno == EEXIST) continue;
            throw SystemError("cannot create " + label_);
        }
        tempPath_ = candidate;
        const bool closed = std::fclose(created) == 0;
        file_ = plat::File::OpenReadWrite(tempPath_);
        if (!closed || !file_.IsOpen()) {
            const StrellError error = SystemError("cannot create " + label_);
            Discard();
            throw error;
        }
        return;
    }
    throw StrellError(EEXIST, "cannot find a free temporary name for " + label_);
}

OutputFile::~OutputFile() {
    Discard();
}

void OutputFile::Commit() {
    errno = 0;
    if (!file_.Close()) {
        const StrellError error = SystemError("cannot write " + label_);
        Discard();
        throw error;
    }
    std::error_code ec;
    const std::filesystem::file_status replaced = std::filesystem::status(destination_, ec);
    if (!ec && std::filesystem::is_regular_file(replaced)) {
        std::filesystem::permissions(tempPath_, replaced.permissions(), ec);
        if (ec) {
            Discard();
            throw FromErrorCode(ec, "cannot give " + label_ + " the mode of the file it replaces");
        }
    }
    // Flushed before the rename and the folder after it, so that a power loss leaves the old file or the new.
    errno = 0;
    if (!plat::RenameFileDurably(tempPath_, destination_)) {
        const StrellError error = SystemError("cannot put " + label_ + " in place");
        Discard();
        throw error;
    }
    tempPath_.clear();
}

void OutputFile::Discard() {
    // The file is thrown away: a failing close has nothing left to lose.
    static_cast<void>(file_.Close());
    if (!tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
        tempPath_.clear();
    }
}

}  // namespace strell::detail
