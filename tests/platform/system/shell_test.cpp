// The shell: PATH look-ups, programs started with an argument vector, absolute file paths.
#include "pylplatform/system/shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "pylplatform/system/files.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

// An ASSERT that fails here leaves only this helper; the calling test carries on.
void MakeExecutable(const std::string& path, const std::string& body) {
    WriteText(path, body);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

TEST(Shell, FindOnPathTakesTheFirstExecutableInAbsoluteFolders) {
    TempDir dir;
    ASSERT_TRUE(plat::MakeFolder(dir / "a"));
    ASSERT_TRUE(plat::MakeFolder(dir / "b"));
    // This file comes first in the search but lacks the execute bit, so the look-up has to go on
    // to b.
    WriteText(dir / "a/tool", "not executable");
    MakeExecutable(dir / "b/tool", "#!/bin/sh\n");
    // Folders usually carry execute bits too, so that test alone would take this one for a
    // program.
    ASSERT_TRUE(plat::MakeFolder(dir / "b/folder"));
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The relative entry and the empty one, which a shell reads as the current folder, must be
    // skipped. The slash after b must not show up doubled in the result.
    const std::string path = "relative::" + (dir / "a") + ":" + (dir / "b") + "/";
    ::setenv("PATH", path.c_str(), 1);
    const std::string found = plat::FindOnPath("tool");
    const std::string none = plat::FindOnPath("missing");
    const std::string folder = plat::FindOnPath("folder");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(found, dir / "b/tool");
    EXPECT_EQ(none, "");
    EXPECT_EQ(folder, "");
    // A name with a slash is not searched for but checked as it stands, with the same demand that
    // it be executable.
    EXPECT_EQ(plat::FindOnPath(dir / "b/tool"), dir / "b/tool");
    EXPECT_EQ(plat::FindOnPath(dir / "a/tool"), "");
    EXPECT_EQ(plat::FindOnPath(""), "");
}

TEST(Shell, StartProgramPassesEachArgumentUnchanged) {
    TempDir dir;
    const std::string script = dir / "echo-args";
    // The script writes to a .part file and renames it at the end, so once out.txt exists its text
    // is complete.
    MakeExecutable(script,
                   "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$OUT.part\"\n"
                   "mv \"$OUT.part\" \"$OUT\"\n");
    const std::string out = dir / "out.txt";
    ::setenv("OUT", out.c_str(), 1);
    // The first element is the program's own name, which "$@" leaves out. No shell parses the
    // rest, so $HOME and the backquotes arrive as written. The script learns its output path from
    // OUT, which it inherits.
    const bool started = plat::StartProgram(script, {"echo-args", "a b", "it's \"quoted\"", "$HOME;`x`"});
    ::unsetenv("OUT");
    ASSERT_TRUE(started);
    // StartProgram does not wait for the program to end, so the test polls: 500 rounds of 10 ms
    // make five seconds at most.
    for (int i = 0; i < 500 && !plat::IsRegularFile(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadText(out), "[a b]\n[it's \"quoted\"]\n[$HOME;`x`]\n");
}

// Waits (up to five seconds) for a file the started program writes last, and gives its text.
std::string AwaitText(const std::string& path) {
    // Existence is enough of a signal because the scripts rename their finished file into place.
    // On a timeout the text is empty, which callers must check.
    for (int i = 0; i < 500 && !plat::IsRegularFile(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return plat::IsRegularFile(path) ? ReadText(path) : std::string();
}

TEST(Shell, AStartedProgramInheritsNoDescriptorBeyondTheStandardThree) {
    TempDir dir;
    WriteText(dir / "open.txt", "x");
    // Opened without close-on-exec, as a library might.
    const int file = ::open((dir / "open.txt").c_str(), O_RDONLY);
    // Without close-on-exec this descriptor would survive into the new program unless StartProgram
    // sees to it.
    ASSERT_GE(file, 0);
    const std::string script = dir / "list-fds";
    // In the script $$ is the shell's own process number, and the long listing shows what each
    // descriptor points to, so a leaked one would show as open.txt.
    MakeExecutable(script, "#!/bin/sh\nls -l /proc/$$/fd > \"$1.part\"\nmv \"$1.part\" \"$1\"\n");
    const bool started = plat::StartProgram(script, {"list-fds", dir / "fds.txt"});
    const std::string listing = started ? AwaitText(dir / "fds.txt") : std::string();
    ::close(file);
    ASSERT_TRUE(started);
    // An empty listing would pass the search below without proving anything.
    ASSERT_NE(listing, "");
    EXPECT_EQ(listing.find("open.txt"), std::string::npos) << listing;
}

TEST(Shell, AStartedProgramThatEndsIsNotLeftAZombieOfThisProcess) {
    TempDir dir;
    const std::string script = dir / "tell-pid";
    MakeExecutable(script, "#!/bin/sh\necho $$ > \"$1.part\"\nmv \"$1.part\" \"$1\"\n");
    ASSERT_TRUE(plat::StartProgram(script, {"tell-pid", dir / "pid.txt"}));
    const std::string pid = AwaitText(dir / "pid.txt");
    ASSERT_NE(pid, "");
    // Its status line names its state and parent: gone, or no child of this process, once it has ended.
    const auto isOurChild = [&] {
        std::ifstream status("/proc/" + std::to_string(std::stoi(pid)) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("PPid:")) return std::stoi(line.substr(5)) == ::getpid();
        }
        return false;
    };
    // The script writes its number before it ends, so it may still be running at first; the loop
    // gives it time to finish.
    for (int i = 0; i < 500 && isOurChild(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(isOurChild());
}

TEST(Shell, StartProgramReportsWhatCannotStart) {
    TempDir dir;
    // The failure must reach the caller as the return value, not merely end a process that was
    // started in vain.
    EXPECT_FALSE(plat::StartProgram(dir / "missing", {"missing"}));
    EXPECT_FALSE(plat::StartProgram("", {"x"}));
    // The program exists, but an empty vector lacks even the name that goes first.
    EXPECT_FALSE(plat::StartProgram("/bin/true", {}));
}

TEST(Shell, AbsoluteFilePathOfExistingFilesOnly) {
    TempDir dir;
    WriteText(dir / "a b.html", "x");
    ASSERT_TRUE(plat::MakeFolder(dir / "sub"));
    const std::string real = plat::AbsoluteFilePath(dir / "a b.html");
    // Both spellings must come out as one path, with the "sub/.." resolved.
    EXPECT_EQ(real, plat::AbsoluteFilePath(dir / "sub/../a b.html"));
    EXPECT_TRUE(real.starts_with("/"));
    // Only the end is compared, since the temporary folder may itself be reached through a link
    // and then resolve to another beginning.
    EXPECT_TRUE(real.ends_with("/a b.html"));
    EXPECT_EQ(plat::AbsoluteFilePath(dir / "missing.html"), "");
    // A folder exists but is no file, so it gives an empty string just as a missing path does.
    EXPECT_EQ(plat::AbsoluteFilePath(dir / "sub"), "");
    EXPECT_EQ(plat::AbsoluteFilePath(""), "");
}

}  // namespace
