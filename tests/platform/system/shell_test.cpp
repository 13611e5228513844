// The shell: PATH look-ups, programs started with an argument vector, absolute file paths.
#include "pylplatform/system/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "pylplatform/system/files.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

void MakeExecutable(const std::string& path, const std::string& body) {
    WriteText(path, body);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

TEST(Shell, FindOnPathTakesTheFirstExecutableInAbsoluteFolders) {
    TempDir dir;
    ASSERT_TRUE(plat::MakeFolder(dir / "a"));
    ASSERT_TRUE(plat::MakeFolder(dir / "b"));
    WriteText(dir / "a/tool", "not executable");
    MakeExecutable(dir / "b/tool", "#!/bin/sh\n");
    ASSERT_TRUE(plat::MakeFolder(dir / "b/folder"));
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::string path = "relative::" + (dir / "a") + ":" + (dir / "b") + "/";
    ::setenv("PATH", path.c_str(), 1);
    const std::string found = plat::FindOnPath("tool");
    const std::string none = plat::FindOnPath("missing");
    const std::string folder = plat::FindOnPath("folder");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(found, dir / "b/tool");
    EXPECT_EQ(none, "");
    EXPECT_EQ(folder, "");
    EXPECT_EQ(plat::FindOnPath(dir / "b/tool"), dir / "b/tool");
    EXPECT_EQ(plat::FindOnPath(dir / "a/tool"), "");
    EXPECT_EQ(plat::FindOnPath(""), "");
}

TEST(Shell, StartProgramPassesEachArgumentUnchanged) {
    TempDir dir;
    const std::string script = dir / "echo-args";
    MakeExecutable(script,
                   "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$OUT.part\"\n"
                   "mv \"$OUT.part\" \"$OUT\"\n");
    const std::string out = dir / "out.txt";
    ::setenv("OUT", out.c_str(), 1);
    const bool started = plat::StartProgram(script, {"echo-args", "a b", "it's \"quoted\"", "$HOME;`x`"});
    ::unsetenv("OUT");
    ASSERT_TRUE(started);
    for (int i = 0; i < 500 && !plat::IsRegularFile(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadText(out), "[a b]\n[it's \"quoted\"]\n[$HOME;`x`]\n");
}

TEST(Shell, StartProgramReportsWhatCannotStart) {
    TempDir dir;
    EXPECT_FALSE(plat::StartProgram(dir / "missing", {"missing"}));
    EXPECT_FALSE(plat::StartProgram("", {"x"}));
    EXPECT_FALSE(plat::StartProgram("/bin/true", {}));
}

TEST(Shell, AbsoluteFilePathOfExistingFilesOnly) {
    TempDir dir;
    WriteText(dir / "a b.html", "x");
    ASSERT_TRUE(plat::MakeFolder(dir / "sub"));
    const std::string real = plat::AbsoluteFilePath(dir / "a b.html");
    EXPECT_EQ(real, plat::AbsoluteFilePath(dir / "sub/../a b.html"));
    EXPECT_TRUE(real.starts_with("/"));
    EXPECT_TRUE(real.ends_with("/a b.html"));
    EXPECT_EQ(plat::AbsoluteFilePath(dir / "missing.html"), "");
    EXPECT_EQ(plat::AbsoluteFilePath(dir / "sub"), "");
    EXPECT_EQ(plat::AbsoluteFilePath(""), "");
}

}  // namespace
