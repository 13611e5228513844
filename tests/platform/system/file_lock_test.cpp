// FileLock: one holder at a time, released with its object.
#include "pylplatform/system/file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "pylplatform/system/files.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(FileLock, OneHolderAtATime) {
    TempDir dir;
    const std::string path = dir / "cache/vostrel/temp.lock";
    // Nothing in this test makes cache/vostrel, so TryAcquire has to create missing parent folders
    // as well as the lock file.
    plat::FileLock first = plat::FileLock::TryAcquire(path);
    ASSERT_TRUE(first.Held());
    EXPECT_TRUE(plat::IsRegularFile(path));
    // The same process asks again and is still refused: the lock belongs to the object, not to the
    // process.
    const plat::FileLock second = plat::FileLock::TryAcquire(path);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_FALSE(first.HeldElsewhere());
    // The attempt two lines down still fails, so the move hands the lock over without releasing it
    // on the way.
    plat::FileLock moved = std::move(first);
    EXPECT_FALSE(first.Held());
    EXPECT_FALSE(plat::FileLock::TryAcquire(path).Held());
    // Overwriting the holder with an empty lock releases it, and the next attempt succeeds.
    moved = plat::FileLock();
    EXPECT_TRUE(plat::FileLock::TryAcquire(path).Held());
}

TEST(FileLock, NothingHeldWhereNoFileCanBeMade) {
    TempDir dir;
    testing_support::WriteText(dir / "file", "x");
    // The first path needs a folder where a regular file stands; the second names nothing.
    for (const std::string& path : {dir / "file/temp.lock", std::string()}) {
        const plat::FileLock lock = plat::FileLock::TryAcquire(path);
        EXPECT_FALSE(lock.Held()) << path;
        EXPECT_FALSE(lock.HeldElsewhere()) << path;  // nothing to lock is not another holder
    }
}

TEST(FileLock, ALinkAtTheLockFilesNameIsNotFollowed) {
    TempDir dir;
    const std::string target = dir / "elsewhere.txt";
    fs::create_symlink(target, dir / "temp.lock");
    const plat::FileLock lock = plat::FileLock::TryAcquire(dir / "temp.lock");
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.HeldElsewhere());
    EXPECT_FALSE(fs::exists(target));  // no file made where the link points
}

}  // namespace
