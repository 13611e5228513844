// Drives the built strellpack program: create, list and extract packs, and the refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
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

// The exit code starts at -1 and keeps that value when the program cannot be started or is ended
// by a signal, so such a run never matches the 0 or 1 a test expects.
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
    // The two descriptors are opened in the child, so the test program's own output streams stay
    // as they are. O_TRUNC keeps text from an earlier run out of this result.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {STRELLPACK_PATH};
    all.insert(all.end(), args.begin(), args.end());
    // argv holds pointers into the strings of `all`, so the list must be complete first: adding a
    // string later could move them and leave the pointers dangling. posix_spawn finds the end of
    // the list by the null pointer.
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    // The path is used as given, with no PATH search, and the child gets this process's
    // environment. It also inherits the umask, which FilesTakeTheUmaskAndLongNamesWork relies on.
    if (posix_spawn(&pid, STRELLPACK_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting comes before the capture files are read, otherwise the output could be
        // incomplete. WEXITSTATUS has a meaning only after a normal exit, hence the WIFEXITED
        // check.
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

// Repeatable test content that differs between the seeds used here. Bytes(3, 1) gives 7, 138 and
// 18, the last from (2 * 131 + 7) % 251 = 269 % 251. Values stay in 0 to 250, and the pattern
// repeats after 251 bytes.
std::vector<unsigned char> Bytes(std::size_t count, unsigned seed) {
    std::vector<unsigned char> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>((i * 131 + seed * 7) % 251);
    return bytes;
}

// Directory iteration has no fixed order, so the names are sorted before they are compared.
// Subfolders appear by name without their contents, and a missing folder throws, which fails the
// test.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Strellpack, CreateListExtract) {
    TempDir dir;
    WriteBytes(dir / "logo.png", Bytes(3000, 1));
    // One byte and no bytes at all are the smallest members a pack can hold, beside one of
    // ordinary size.
    WriteBytes(dir / "tune.ogg", Bytes(1, 2));
    WriteBytes(dir / "empty.txt", {});

    RunResult run = RunStrellpack(dir, {"create", dir / "plain.dat", "Logo=" + (dir / "logo.png"),
                                        "tune.ogg=" + (dir / "tune.ogg"), "empty=" + (dir / "empty.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunStrellpack(dir, {"list", dir / "plain.dat"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Members are listed in the order they were given to create, not sorted, with tabs between
    // name, size and a last column that is 0 in this pack.
    EXPECT_EQ(run.out, "Logo\t3000\t0\ntune.ogg\t1\t0\nempty\t0\t0\n");

    // The keys change case between the commands: made with k and Q, listed with K and q, extracted
    // with K and Q. All three must work, so the case of a key letter must not matter.
    run = RunStrellpack(dir, {"create", dir / "secret.dat", "--key1", "k", "--key2", "Q", "--table", "2", "--members",
                              "1", "Logo=" + (dir / "logo.png"), "tune.ogg=" + (dir / "tune.ogg")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunStrellpack(dir, {"list", dir / "secret.dat", "--key1", "K", "--key2", "q"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("tune.ogg\t"), std::string::npos);
    // The newline in the pattern ties the match to the last column. Without it, the one-byte size
    // of tune.ogg would match as well.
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

TEST(Strellpack, FailuresNameThePackAndTheCause) {
    TempDir dir;
    WriteBytes(dir / "a.bin", Bytes(100, 3));
    ASSERT_EQ(
        RunStrellpack(dir, {"create", dir / "p.dat", "--key1", "G", "--table", "1", "a=" + (dir / "a.bin")}).exitCode,
        0);
    // Every line of a message about this pack repeats this prefix, so the two-line error below
    // contains it twice.
    const std::string pack = "strellpack: '" + (dir / "p.dat") + "': ";

    // This pack was made with --table 1, and a wrong key already stops the listing at the header.
    // WrongKeyOnAPlainTableFailsTheExtraction covers a pack made without that option.
    RunResult run = RunStrellpack(dir, {"list", dir / "p.dat", "--key1", "H"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, pack + "Pack File contains invalid header information -- operation failed.\n" + pack +
                           "the pack is damaged, or a key (--key1, --key2) is not the one it was made with\n");

    // The key is right this time, so the failure comes from looking up the member.
    run = RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out", "--key1", "G", "nothing"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, pack + "no member is named 'nothing'\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));  // no empty folder left behind

    run = RunStrellpack(dir, {"list", dir / "missing.dat"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "strellpack: '" + (dir / "missing.dat") + "': Pack File not found -- operation failed.\n");

    const auto before = ReadBytes(dir / "p.dat");
    // The target is the existing pack and the input is missing, so a create that wrote to its
    // target too early would destroy good data.
    run = RunStrellpack(dir, {"create", dir / "p.dat", "a=" + (dir / "missing.bin")});
    EXPECT_EQ(run.exitCode, 1);
    // rfind with position 0 tests whether the text starts with the prefix. The words after it are
    // left open, apart from the missing file's path, which must appear.
    EXPECT_EQ(run.err.rfind(pack + "Unexpected error 2 - ", 0), 0U) << run.err;
    EXPECT_NE(run.err.find(dir / "missing.bin"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(dir / "p.dat"), before);  // a failed create keeps the old pack
}

// Without --table the wrong key shows up when a member is deciphered, which is later than in the
// header case. Even so, the destination folder must not be left behind.
TEST(Strellpack, WrongKeyOnAPlainTableFailsTheExtraction) {
    TempDir dir;
    WriteBytes(dir / "a.bin", Bytes(500, 5));
    WriteBytes(dir / "b.bin", Bytes(500, 6));
    ASSERT_EQ(RunStrellpack(dir, {"create", dir / "p.dat", "--key1", "G", "--members", "1", "a=" + (dir / "a.bin"),
                                  "b=" + (dir / "b.bin")})
                  .exitCode,
              0);
    const RunResult run = RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out", "--key1", "H"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("does not decipher under this key"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("a key (--key1, --key2) is not the one it was made with"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

TEST(Strellpack, ExtractionIsAllOrNothing) {
    TempDir dir;
    WriteBytes(dir / "a.bin", Bytes(300, 7));
    WriteBytes(dir / "b.bin", Bytes(300, 8));
    ASSERT_EQ(
        RunStrellpack(dir, {"create", dir / "p.dat", "--members", "1", "a=" + (dir / "a.bin"), "b=" + (dir / "b.bin")})
            .exitCode,
        0);
    // Spoil units near the end of member b's stored form (0xFF 0xFF is no unit of any key): a is fine, b
    // fails to decipher.
    auto bytes = ReadBytes(dir / "p.dat");
    // This overwrites 35 bytes, from 40 before the end up to 5 before the end, and leaves the last
    // five as they were.
    std::fill(bytes.end() - 40, bytes.end() - 5, 0xFF);
    WriteBytes(dir / "p.dat", bytes);
    std::filesystem::create_directory(dir.Path() / "out");
    // Member a deciphers well and would replace this file. Finding "kept" afterwards proves that a
    // was not moved in before b failed.
    WriteText(dir / "out/a", "kept");
    const RunResult run = RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out"});
    EXPECT_EQ(run.exitCode, 1);
    // The message has to name the member the user knows, and must not mention temp1.qtw.
    EXPECT_NE(run.err.find("the member 'b'"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("temp1.qtw"), std::string::npos) << run.err;
    EXPECT_EQ(Entries(dir.Path() / "out"), std::vector<std::string>{"a"});
    EXPECT_EQ(ReadText(dir / "out/a"), "kept");

    // A destination in the way is found before anything is written.
    std::filesystem::create_directory(dir.Path() / "out2");
    // A folder stands where the file for member b should go. Member a comes first in the pack and
    // has a free place, so its absence from out2 shows that the check covers all destinations
    // before the first write.
    std::filesystem::create_directory(dir.Path() / "out2/b");
    ASSERT_EQ(RunStrellpack(dir, {"create", dir / "q.dat", "a=" + (dir / "a.bin"), "b=" + (dir / "b.bin")}).exitCode,
              0);
    EXPECT_EQ(RunStrellpack(dir, {"extract", dir / "q.dat", dir / "out2"}).exitCode, 1);
    EXPECT_EQ(Entries(dir.Path() / "out2"), std::vector<std::string>{"b"});
}

TEST(Strellpack, UnsafeMemberNamesAreNotExtracted) {
    TempDir dir;
    WriteBytes(dir / "a.bin", Bytes(10, 4));
    std::filesystem::create_directory(dir.Path() / "out");
    // These names mean a folder itself, lead out of the destination or into a subfolder, contain a
    // backslash or a control character, or are blank.
    for (const std::string name : {"..", ".", "../evil", "sub/x", "back\\slash", "tab\tname", "   "}) {
        SCOPED_TRACE(name);
        // The pack is written through the library because the create command refuses these names,
        // as the end of the loop checks. The harmless member "ok" shows that one bad name stops
        // the whole extraction.
        strell::StrellPack writer;
        std::string key1 = "A";
        writer.PackFilesFull({{dir / "a.bin", "ok", 0}, {dir / "a.bin", name, 0}}, dir / "p.dat", 0, key1);
        ASSERT_TRUE(writer.Succeeded()) << writer.GetLastOpDesc();
        const RunResult run = RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.rfind("strellpack: '" + (dir / "p.dat") + "': refusing the member name ", 0), 0U) << run.err;
        EXPECT_EQ(run.err.find('\t'), std::string::npos);            // printed escaped
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "out"));  // nothing written, not even "ok"

        // create refuses what extract would refuse.
        const RunResult create = RunStrellpack(dir, {"create", dir / "new.dat", name + "=" + (dir / "a.bin")});
        EXPECT_EQ(create.exitCode, 1);
        EXPECT_EQ(create.err.rfind("strellpack: reference name ", 0), 0U) << create.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "new.dat"));
    }
    // "../evil" taken from "out" would land here, beside the destination folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
    EXPECT_EQ(RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out", "../a.bin"}).exitCode, 1);
}

TEST(Strellpack, HiddenMembersAreWarnedAboutAndNamesPrintEscaped) {
    TempDir dir;
    WriteBytes(dir / "a.bin", Bytes(10, 4));
    WriteBytes(dir / "b.bin", Bytes(20, 5));
    strell::StrellPack writer;
    std::string key1 = "A";
    // The first two names differ in case and surrounding spaces alone, so they count as the same
    // name. The third ends in a control character. Sizes of 10 and 20 bytes tell the first two
    // apart.
    writer.PackFilesFull({{dir / "a.bin", "Same", 0}, {dir / "b.bin", " same ", 0}, {dir / "a.bin", "bell\a", 0}},
                         dir / "p.dat", 0, key1);
    ASSERT_TRUE(writer.Succeeded()) << writer.GetLastOpDesc();
    RunResult run = RunStrellpack(dir, {"list", dir / "p.dat"});
    // The listing keeps the leading space of the second name but not the trailing one, and prints
    // the control character as \x07.
    EXPECT_EQ(run.out, "Same\t10\t0\n same\t20\t0\nbell\\x07\t10\t0\n");
    // Asking for "same" yields member 1, stored as "Same". The hidden second member causes a
    // warning and not a failure, so the exit code stays 0.
    run = RunStrellpack(dir, {"extract", dir / "p.dat", dir / "out", "same"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "strellpack: '" + (dir / "p.dat") +
                           "': warning: member 2 'same' cannot be extracted: member 1 has the same name\n");
    EXPECT_EQ(ReadBytes(dir / "out/Same"), ReadBytes(dir / "a.bin"));
}

TEST(Strellpack, FilesTakeTheUmaskAndLongNamesWork) {
    TempDir dir;
    WriteBytes(dir / "a.bin", Bytes(400, 9));
    // Common file systems allow 255 bytes in a name, so at 250 a temporary name formed by adding
    // more than five characters to the pack's name would fail.
    const std::string longName = std::string(250, 'n');
    // The umask belongs to the whole process, so it is put back before the assertions, which can
    // leave the test early. With 077 a file created as 0666 becomes 0600, the owner-only mode
    // expected below.
    const mode_t old = umask(077);
    const RunResult create = RunStrellpack(dir, {"create", dir / longName, "--members", "2", "a=" + (dir / "a.bin")});
    const RunResult extract = RunStrellpack(dir, {"extract", dir / longName, dir / "out"});
    umask(old);
    ASSERT_EQ(create.exitCode, 0) << create.err;
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    const auto mode = [](const std::string& path) { return std::filesystem::status(path).permissions(); };
    EXPECT_EQ(mode(dir / longName), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(mode(dir / "out/a"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadBytes(dir / "out/a"), ReadBytes(dir / "a.bin"));
}

TEST(Strellpack, UsageErrors) {
    TempDir dir;
    for (const std::string help : {"--help", "-h", "help"}) {
        const RunResult run = RunStrellpack(dir, {help});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.out.find("strellpack create PACK"), std::string::npos);
    }
    const RunResult version = RunStrellpack(dir, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "strellpack " STRELLPACK_VERSION "\n");
    // The input file exists, so the refusals below come from the arguments and not from a missing
    // file.
    WriteText(dir / "a.bin", "a");
    const std::string item = "a=" + (dir / "a.bin");
    // Each row holds one mistake, among them an unknown command or option, a value that is not
    // accepted, an option without its value, an empty name, and one of 21 characters. "a" and " A
    // " clash because case and outer spaces do not count.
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
        // The newline before the hint requires at least one line above it, so the cause must be
        // reported as well as the pointer to --help.
        EXPECT_TRUE(run.err.ends_with("\nstrellpack: try 'strellpack --help'\n")) << run.err;
        EXPECT_EQ(run.err.rfind("strellpack: ", 0), 0U);
    }
    // None of the refused create commands may leave a pack behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "p.dat"));
}

}  // namespace
