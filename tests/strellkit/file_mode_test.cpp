// Files the library finishes (enciphered and deciphered files, packs, extracted members) take the mode a new
// file of the process gets, or the mode of the file they replace, and work beside long destination names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "pack_fixture.h"
#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"

namespace {

using std::filesystem::perms;
using strell_test::kSuccess;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Runs `write` under `mask` and gives back the status text it produced.
std::string UnderUmask(mode_t mask, const std::function<std::string()>& write) {
    // umask belongs to the whole process, so the old value is put back once the write is done. The
    // mask acts when a file is created, so modes can be checked after it has been restored.
    const mode_t old = umask(mask);
    std::string status = write();
    umask(old);
    return status;
}

// Follows symbolic links. A missing file gives perms::unknown, which equals none of the expected
// modes, so the comparison fails.
perms ModeOf(const std::string& path) {
    return std::filesystem::status(path).permissions();
}

TEST(FileMode, FinishedFilesTakeTheUmaskOrTheReplacedMode) {
    TempDir dir;
    const auto list = strell_test::MakeMembers(dir, {{"plain", 300, 0}, {"ciphered", 300, 1}});
    // A new file asks for 0666: umask 077 leaves 0600, which is rw, and umask 022 leaves 0644,
    // which is rwr.
    const perms rw = perms::owner_read | perms::owner_write;
    const perms rwr = rw | perms::group_read | perms::others_read;
    // Neither mask can turn 0666 into 0640, so finding this mode proves it was taken from the
    // replaced file.
    const perms kept = perms::owner_read | perms::owner_write | perms::group_read;

    // Each writer once under umask 077, once under 022, and once over a file of mode 0640.
    struct Writer {
        std::string name;
        std::function<std::string(const std::string& dest)> write;
    };
    strell::StrellCrypt crypt;
    // The lambdas hold references to the list and the cipher object, so both must outlive the loop
    // below. Each returns the status of its own call, for comparison with kSuccess.
    const Writer writers[] = {
        {"EncryptFile",
         [&](const std::string& dest) {
             crypt.EncryptFile("B", list[0].FilePath, dest);
             return crypt.GetLastOpDesc();
         }},
        {"PackFilesFull",
         [&](const std::string& dest) {
             strell::StrellPack pack;
             std::string key = "B";
             pack.PackFilesFull(list, dest, 1, key);
             return pack.GetLastOpDesc();
         }},
    };
    std::string key = "B";
    strell::StrellPack writer;
    writer.PackFilesFull(list, dir / "source.dat", 0, key);
    ASSERT_EQ(writer.GetLastOpDesc(), kSuccess);
    strell::StrellPack reader;
    // Registration returns 1, the number the extractors pass to name this pack. The reader is
    // registered once and extracts each member three times.
    ASSERT_EQ(reader.RegisterPackFile(dir / "source.dat", dir.Path().string(), "B"), 1);
    const Writer extractors[] = {
        {"plain member",
         [&](const std::string& dest) {
             reader.MakeFileAvailable(1, "plain", dest);
             return reader.GetLastOpDesc();
         }},
        {"enciphered member",
         [&](const std::string& dest) {
             reader.MakeFileAvailable(1, "ciphered", dest);
             return reader.GetLastOpDesc();
         }},
    };
    // Both arrays need the same number of entries: their length is part of the pointer type, and a
    // braced list of differing types does not compile.
    for (const auto* group : {&writers, &extractors}) {
        for (const auto& w : *group) {
            SCOPED_TRACE(w.name);
            const std::string dest = dir / ("out-" + w.name);
            EXPECT_EQ(UnderUmask(077, [&] { return w.write(dest); }), kSuccess);
            EXPECT_EQ(ModeOf(dest), rw);
            // Without the removal the next write would replace an existing file and keep 0600
            // instead of following umask 022.
            std::filesystem::remove(dest);
            EXPECT_EQ(UnderUmask(022, [&] { return w.write(dest); }), kSuccess);
            EXPECT_EQ(ModeOf(dest), rwr);
            std::filesystem::permissions(dest, kept);
            // The stricter mask is used on purpose: a file treated as new would end up 0600 and
            // lose the group's read right.
            EXPECT_EQ(UnderUmask(077, [&] { return w.write(dest); }), kSuccess);
            EXPECT_EQ(ModeOf(dest), kept);
        }
    }
}

TEST(FileMode, DestinationNamesOf250Bytes) {
    TempDir dir;
    const auto list = strell_test::MakeMembers(dir, {{"plain", 300, 0}, {"ciphered", 300, 2}});
    // Common file systems allow 255 bytes in a name, so a working file named by adding more than
    // five characters to the destination's name could not be created.
    const std::string longName = dir / std::string(250, 'x');
    std::string key = "D";
    strell::StrellPack pack;
    pack.PackFilesFull(list, longName, 2, key, "E");
    ASSERT_EQ(pack.GetLastOpDesc(), kSuccess);
    ASSERT_EQ(pack.RegisterPackFile(longName, dir.Path().string(), "D", "E"), 1);
    for (const auto& item : list) {
        // The name repeats the member's first letter, 250 times 'p' or 'c'. Members added here
        // need distinct first letters, and not 'x' or 'e', which name the pack and the enciphered
        // file.
        const std::string dest = dir / std::string(250, item.ReferenceName[0]);
        pack.MakeFileAvailable(1, item.ReferenceName, dest);
        EXPECT_EQ(pack.GetLastOpDesc(), kSuccess) << item.ReferenceName;
        EXPECT_EQ(ReadBytes(dest), ReadBytes(item.FilePath));
    }
    strell::StrellCrypt crypt;
    crypt.EncryptFile("D", list[0].FilePath, dir / std::string(250, 'e'));
    EXPECT_EQ(crypt.GetLastOpDesc(), kSuccess);
    // Nothing but the finished files is left beside them.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        // Checks that the name does not start with .sk; such a leftover is printed by name here as
        // well as upsetting the count.
        EXPECT_NE(entry.path().filename().string().rfind(".sk", 0), 0U) << entry.path();
        ++files;
    }
    // Two source members, one pack, two extracted members and one enciphered file: six entries.
    EXPECT_EQ(files, 2U + 1U + 2U + 1U);
}

}  // namespace
