// The hand-written sources vostrel-media reads (sector map texts, music scores): a name that leads to a
// device, a pipe, a folder or an oversized file is refused at once with a message naming it, instead of
// filling the memory or waiting for a writer that never comes; an ordinary file is read whole up to a size
// limit far above any real source.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "audio.h"
#include "sector_maps.h"
#include "source_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace vostrel_media;
using testing::HasSubstr;

// The ways a source name can lead somewhere that is no ordinary file, each made at `path`. What is made
// may hold a descriptor open meanwhile (the writing end of a pipe): it is returned, or -1.
struct BadSource {
    const char* name;
    std::function<int(const std::string& path)> make;
};
const BadSource kBadSources[] = {
    {"a link to an endless device",
     [](const std::string& path) {
         fs::create_symlink("/dev/zero", path);
         return -1;
     }},
    {"a pipe without a writer", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0 ? -1 : -2; }},
    // A writer that never writes: a read would wait for it for ever.
    {"a pipe with a silent writer",
     [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0 ? ::open(path.c_str(), O_RDWR) : -2; }},
    {"a folder",
     [](const std::string& path) {
         fs::create_directory(path);
         return -1;
     }},
    {"nothing", [](const std::string&) { return -1; }},
};

// Makes the bad source at `path` and keeps what it holds open until the end of the scope.
class MadeSource {
public:
    MadeSource(const BadSource& source, const std::string& path) : fd_(source.make(path)) {
        EXPECT_NE(fd_, -2) << "cannot make " << path;
    }
    ~MadeSource() {
        if (fd_ >= 0) ::close(fd_);
    }
    MadeSource(const MadeSource&) = delete;
    MadeSource& operator=(const MadeSource&) = delete;

private:
    int fd_;
};

TEST(SourceFiles, ASectorMapThatIsNoOrdinaryFileIsRefusedNamingIt) {
    for (const BadSource& source : kBadSources) {
        SCOPED_TRACE(source.name);
        testing_support::TempDir dir;
        const std::string path = dir / "map1.txt";
        const MadeSource made(source, path);
        try {
            ReadSectorMap(dir.Path().string(), "1");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(path));
        }
    }
}

TEST(SourceFiles, AScoreThatIsNoOrdinaryFileFailsTheAudio) {
    for (const BadSource& source : kBadSources) {
        SCOPED_TRACE(source.name);
        testing_support::TempDir dir;
        fs::create_directory(dir.Path() / "scores");
        const std::string path = dir / "scores/track1.score";
        const MadeSource made(source, path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteAudio(dir / "out", dir / "scores"));
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(path));
    }
}

TEST(SourceFiles, AreReadWholeUpToTheSizeLimitAndRefusedBeyondIt) {
    testing_support::TempDir dir;
    const std::string path = dir / "source";
    testing_support::WriteText(path, "tempo 120\r\n");
    EXPECT_EQ(ReadSourceFile(path), "tempo 120\r\n");
    fs::resize_file(path, kMaxSourceBytes);  // the rest a hole of zeros: no disk is used
    EXPECT_EQ(ReadSourceFile(path).size(), static_cast<std::size_t>(kMaxSourceBytes));
    fs::resize_file(path, kMaxSourceBytes + 1);
    try {
        ReadSourceFile(path);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(path));
    }
}

}  // namespace
