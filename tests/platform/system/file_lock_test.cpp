// FileLock: one holder at a time, released with its object.
#include "pylplatform/system/file_lock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "pylplatform/system/files.h"
#include "temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(FileLock, OneHolderAtATime) {
    TempDir dir;
    const std::string path = dir / "cache/vostrel/temp.lock";
    plat::FileLock first = plat::FileLock::TryAcquire(path);
    ASSERT_TRUE(first.Held());
    EXPECT_TRUE(plat::IsRegularFile(path));
    EXPECT_FALSE(plat::FileLock::TryAcquire(path).Held());
    plat::FileLock moved = std::move(first);
    EXPECT_FALSE(first.Held());
    EXPECT_FALSE(plat::FileLock::TryAcquire(path).Held());
    moved = plat::FileLock();
    EXPECT_TRUE(plat::FileLock::TryAcquire(path).Held());
}

TEST(FileLock, NothingHeldWhereNoFileCanBeMade) {
    TempDir dir;
    testing_support::WriteText(dir / "file", "x");
    EXPECT_FALSE(plat::FileLock::TryAcquire(dir / "file/temp.lock").Held());
    EXPECT_FALSE(plat::FileLock::TryAcquire("").Held());
}

}  // namespace
