// PrepareOwnFolder: what stands at the path (nothing, a folder, a link, a file, another user's folder) and
// what is deleted inside; nothing outside the folder is ever touched.
#include "pylplatform/system/own_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(OwnFolder, WhateverStandsAtThePathBecomesARealFolderAndNothingOutsideIsTouched) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the folder and
        // path reach them as arguments.
        void (*place)(const TempDir& dir, const std::string& path);  // what stands at the path before
        // True when the call had to make the folder itself, which is every case but the last.
        bool created;
        // True when something other than a folder had to give way first. With nothing at the path,
        // the folder is created but nothing is replaced.
        bool replaced;
    } cases[] = {
        {"nothing", [](const TempDir&, const std::string&) {}, true, false},
        {"a link to a folder",
         [](const TempDir& dir, const std::string& path) { fs::create_directory_symlink(dir / "outside", path); }, true,
         true},
        {"a link to a file",
         [](const TempDir& dir, const std::string& path) { fs::create_symlink(dir / "outside/precious.txt", path); },
         true, true},
        {"a dangling link",
         [](const TempDir& dir, const std::string& path) { fs::create_symlink(dir / "nowhere", path); }, true, true},
        {"a file", [](const TempDir&, const std::string& path) { WriteText(path, "file"); }, true, true},
        {"a folder", [](const TempDir&, const std::string& path) { fs::create_directories(path); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir / "outside");
        WriteText(dir / "outside/precious.txt", "keep me");
        const std::string path = dir / "cache/vostrel/temp";
        // Only the parents are made here, leaving the last name free for the case to fill.
        fs::create_directories(dir / "cache/vostrel");
        c.place(dir, path);

        const plat::OwnFolderResult result = plat::PrepareOwnFolder(path);
        EXPECT_TRUE(result.Ready);
        EXPECT_EQ(result.Created, c.created);
        EXPECT_EQ(result.Replaced, c.replaced);
        // Both checks are needed: is_directory follows links, so a link to a folder left in place
        // would pass it alone.
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_TRUE(fs::is_directory(path));
        // This file would be lost if the call emptied or deleted through a link instead of
        // removing the link itself.
        EXPECT_EQ(ReadText(dir / "outside/precious.txt"), "keep me");
        // The private mode is checked only for folders the call made; one that already stood there
        // got its mode from the setup.
        if (c.created) {
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700U);
        }
    }
}

TEST(OwnFolder, OnlyOrdinaryFilesDirectlyInsideAreDeleted) {
    TempDir dir;
    const std::string folder = dir / "temp";
    fs::create_directories(folder + "/sub");
    WriteText(folder + "/a.wav", "a");
    WriteText(folder + "/.hidden", "h");
    WriteText(folder + "/sub/inner.txt", "inner");
    WriteText(dir / "precious.txt", "keep me");
    // The link sits directly inside the folder but is no ordinary file, so both it and its target
    // must survive.
    fs::create_symlink(dir / "precious.txt", folder + "/link.txt");

    // The trailing slash must not change which folder is meant.
    const plat::OwnFolderResult result = plat::PrepareOwnFolder(folder + "/");
    EXPECT_TRUE(result.Ready);
    EXPECT_FALSE(result.Created);
    // Counts a.wav and .hidden. The subfolder, the file in it and the link are left out.
    EXPECT_EQ(result.Deleted, 2);
    EXPECT_FALSE(fs::exists(folder + "/a.wav"));
    EXPECT_FALSE(fs::exists(folder + "/.hidden"));
    EXPECT_TRUE(fs::is_symlink(folder + "/link.txt"));
    EXPECT_EQ(ReadText(dir / "precious.txt"), "keep me");
    EXPECT_EQ(ReadText(folder + "/sub/inner.txt"), "inner");
}

TEST(OwnFolder, AFolderOfAnotherUserIsNotReadyAndKeepsItsFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder to another user";
    TempDir dir;
    const std::string folder = dir / "temp";
    fs::create_directories(folder);
    WriteText(folder + "/theirs.txt", "theirs");
    // Only the folder changes hands; theirs.txt keeps its owner. The superuser could still delete
    // it, so its survival shows that the folder's owner is checked before anything is removed, not
    // that permissions stopped the deletion.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);

    const plat::OwnFolderResult result = plat::PrepareOwnFolder(folder);
    EXPECT_FALSE(result.Ready);
    EXPECT_EQ(ReadText(folder + "/theirs.txt"), "theirs");
}

TEST(OwnFolder, NotReadyWhereNoFolderCanBeMade) {
    TempDir dir;
    WriteText(dir / "file", "x");
    // A regular file stands where the parent folder would have to be, so nothing can be created
    // below it.
    EXPECT_FALSE(plat::PrepareOwnFolder(dir / "file/temp").Ready);
    EXPECT_FALSE(plat::PrepareOwnFolder("").Ready);
}

}  // namespace
