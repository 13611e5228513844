// Drives the built strellpack program: create, list and extract packs, and the refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "strellkit/strell_pack.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs strellpack with the arguments (no shell involved), its output captured in files of `dir`.
RunResult RunStrellpack(const TempDir& dir, const std::vector<std::string>& args) {
    const std::string outPath = dir / "stdout.txt";
    const std::string errPath = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {STRELLPACK_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawn(&pid, STRELLPACK_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

std::vector<unsigned char> Bytes(std::size_t count, unsigned seed) {
    std::vector<unsigned char> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>((i * 131 + seed * 7) % 251);
    return bytes;
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Strellpack, CreateListExtract) {
    TempDir dir;
    WriteBytes(dir / "logo.png", Bytes(3000, 1));
    WriteBytes(dir / "tune.ogg", Bytes(1, 2));
    WriteBytes(dir / "empty.txt", {});

    RunResult run = RunStrellpack(dir, {"create", dir / "plain.dat", "Logo=" + (dir / "logo.png"),
                                        "tune.ogg=" + (dir / "tune.ogg"), "empty=" + (dir / "empty.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunStrellpack(dir, {"list", dir / "plain.dat"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Logo\t3000\t0\ntune.ogg\t1\t0\nempty\t0\t0\n");

    run = RunStrellpack(dir, {"create", dir / "secret.dat", "--key1", "k", "--key2", "Q", "--table", "2", "--members",
                              "1", "Logo=" + (dir / "logo.png"), "tune.ogg=" + (dir / "tune.ogg")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunStrellpack(dir, {"list", dir / "secret.dat", "--key1", "K", "--key2", "q"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("tune.ogg\t"), std::string::npos);
    EXPECT_NE(run.out.find("\t1\n"), std::string::npos);

    run = RunStrellpack(dir, {"extract", dir / "secret.dat", dir / "out", "--key1", "K", "--key2", "Q"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Entries(dir.Path() / "out"), (std::vector<std::string>{"Logo", "tune.ogg"}));
    EXPECT_EQ(ReadBytes(dir / "out/Logo"), ReadBytes(dir / "logo.png"));
    EXPECT_EQ(ReadBytes(dir / "out/tune.ogg"), ReadBytes(dir / "tune.ogg"));

    // Named members only; the file takes the stored name whatever case was asked for.
    run = RunStrellpack(dir, {"extract", dir / "plain.dat", dir / "some", "LOGO"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Entries(dir.Path() / "some"), std::vector<std::string>{"Logo"});
    EXPECT_EQ(ReadBytes(dir / "some/Logo"), ReadBytes(dir / "logo.png"));
}

TEST(Strellpack, FailuresGiveTheLibraryStatus) {
    TempDir dir;
    WriteBytes(dir / "a.bin", Bytes(100, 3));
    ASSERT_EQ(
        RunStrellpack(dir, {"create", dir / "p.dat", "--key1", "G", "--table", "1", "a=" + (dir / "a.bin")}).exitCode,
        0);

    RunResult run = RunStrellpack(dir, {"list", dir / "p.dat", "--key1", "H"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Pack File contains invalid header information -- operation failed.\n");

    run = RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out", "--key1", "G", "nothing"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "File Reference Name 'nothing' not found in Pack File -- operation failed.\n");

    run = RunStrellpack(dir, {"list", dir / "missing.dat"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Pack File not found -- operation failed.\n");

    const auto before = ReadBytes(dir / "p.dat");
    run = RunStrellpack(dir, {"create", dir / "p.dat", "a=" + (dir / "missing.bin")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.rfind("Unexpected error ", 0), 0U) << run.err;
    EXPECT_EQ(ReadBytes(dir / "p.dat"), before);  // a failed create keeps the old pack
}

TEST(Strellpack, UnsafeMemberNamesAreNotExtracted) {
    TempDir dir;
    WriteBytes(dir / "a.bin", Bytes(10, 4));
    std::filesystem::create_directory(dir.Path() / "out");
    for (const std::string name : {"..", ".", "../evil", "sub/x", "back\\slash", "tab\tname", "   "}) {
        SCOPED_TRACE(name);
        strell::StrellPack writer;
        std::string key1 = "A";
        writer.PackFilesFull({{dir / "a.bin", "ok", 0}, {dir / "a.bin", name, 0}}, dir / "p.dat", 0, key1);
        ASSERT_EQ(writer.GetLastOpDesc(), "Operation completed successfully.");
        const RunResult run = RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("not a plain file name"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "out"));  // nothing written, not even "ok"
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
    EXPECT_EQ(RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out", "../a.bin"}).exitCode, 1);
}

TEST(Strellpack, UsageErrors) {
    TempDir dir;
    const RunResult help = RunStrellpack(dir, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("strellpack create PACK"), std::string::npos);
    WriteText(dir / "a.bin", "a");
    const std::string item = "a=" + (dir / "a.bin");
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"unpack", dir / "p.dat"},
        {"create", dir / "p.dat"},
        {"create", dir / "p.dat", "--table", "3", item},
        {"create", dir / "p.dat", "--key1", "1", item},
        {"create", dir / "p.dat", "--key2", "AB", item},
        {"create", dir / "p.dat", "--members"},
        {"create", dir / "p.dat", "--level", "1", item},
        {"create", dir / "p.dat", "no-equals-sign"},
        {"create", dir / "p.dat", "=" + (dir / "a.bin")},
        {"create", dir / "p.dat", "a-name-of-21-letters-=" + (dir / "a.bin")},
        {"create", dir / "p.dat", item, " A =" + (dir / "a.bin")},
        {"list", dir / "p.dat", "extra"},
    };
    for (const auto& args : bad) {
        const RunResult run = RunStrellpack(dir, args);
        EXPECT_EQ(run.exitCode, 1) << (args.empty() ? "" : args[0]) << " " << args.size();
        EXPECT_NE(run.err.find("Try 'strellpack --help'."), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "p.dat"));
}

}  // namespace
