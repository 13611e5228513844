/*
 * Runs the file helpers on real files: queries, reads and writes at offsets, copying, renaming,
 * deletion by pattern, unique files, work folders and replacement by commit. Each test builds its
 * own TempDir, so the tests share no files and can run in any order. The inner blocks matter: they
 * end the life of a File, WorkFolder or PendingFile, and the checks after them read the disk to
 * see what that end left behind.
 */
#include "pylplatform/system/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(Files, ExistenceAndLengthTellFilesFromFolders) {
    TempDir dir;
    WriteText(dir / "a.bin", "12345");
    EXPECT_TRUE(plat::IsRegularFile(dir / "a.bin"));
    EXPECT_FALSE(plat::IsRegularFile(dir.Path().string()));
    EXPECT_TRUE(plat::IsFolder(dir.Path().string()));
    EXPECT_FALSE(plat::IsFolder(dir / "a.bin"));
    EXPECT_EQ(plat::FileLength(dir / "a.bin"), 5);
    // A missing path and a folder both give -1, which keeps them apart from an empty file of
    // length 0.
    EXPECT_EQ(plat::FileLength(dir / "missing"), -1);
    EXPECT_EQ(plat::FileLength(dir.Path().string()), -1);
    EXPECT_FALSE(plat::IsRegularFile(""));
}

TEST(Files, BackslashesAreSeparators) {
    TempDir dir;
    ASSERT_TRUE(plat::MakeFolder(dir / "sub"));
    WriteText(dir / "sub/x.txt", "x");
    EXPECT_TRUE(plat::IsRegularFile(dir.Path().string() + "\\sub\\x.txt"));
    // The result is also rewritten with forward slashes, so callers get one form whichever
    // separator came in.
    EXPECT_EQ(plat::FolderOf("a\\b\\c.txt"), "a/b");
    EXPECT_EQ(plat::NameOf("a\\b\\c.txt"), "c.txt");
    // A bare name has no folder and gives an empty string; a file in the root keeps the slash, or
    // the two would look alike.
    EXPECT_EQ(plat::FolderOf("c.txt"), "");
    EXPECT_EQ(plat::FolderOf("/c.txt"), "/");
}

TEST(Files, ReadAndWriteAtOffsets) {
    TempDir dir;
    {
        plat::File file = plat::File::CreateTruncate(dir / "f");
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.WriteAt(0, "hello", 5));
        // "hello" fills offsets 0 to 4 and "!" lands at 7, so offsets 5 and 6 become the hole and
        // the length is 8.
        ASSERT_TRUE(file.WriteAt(7, "!", 1));  // leaves a hole of zero bytes
        EXPECT_EQ(file.Length(), 8);
        char buf[8] = {};
        // From offset 3 only 8 - 3 = 5 bytes remain. ReadAt returns that count, while
        // ReadExactlyAt treats anything short of the full request as failure.
        EXPECT_EQ(file.ReadAt(3, buf, 8), 5);  // short read at the end
        EXPECT_FALSE(file.ReadExactlyAt(3, buf, 8));
        EXPECT_TRUE(file.ReadExactlyAt(0, buf, 5));
        EXPECT_EQ(std::string(buf, 5), "hello");
        EXPECT_FALSE(file.WriteAt(-1, "x", 1));
    }
    {
        // Opening without truncation keeps the contents; create-truncate empties them.
        plat::File file = plat::File::OpenReadWrite(dir / "f");
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Length(), 8);
        ASSERT_TRUE(file.WriteAt(0, "J", 1));
    }
    // The expected string is given its length of 8, because construction from a plain literal
    // would stop at the first zero byte.
    EXPECT_EQ(ReadText(dir / "f"), std::string("Jello\0\0!", 8));
    EXPECT_EQ(plat::File::CreateTruncate(dir / "f").Length(), 0);
    EXPECT_FALSE(plat::File::OpenRead(dir / "missing").IsOpen());
}

TEST(Files, CopyRenameDelete) {
    TempDir dir;
    WriteText(dir / "a", "alpha");
    WriteText(dir / "b", "a longer old content");
    // The old content of b is longer than "alpha", so a copy that did not shorten the file would
    // leave its tail behind.
    ASSERT_TRUE(plat::CopyFile(dir / "a", dir / "b"));
    EXPECT_EQ(ReadText(dir / "b"), "alpha");
    ASSERT_TRUE(plat::RenameFile(dir / "b", dir / "c"));
    EXPECT_FALSE(plat::IsRegularFile(dir / "b"));
    EXPECT_TRUE(plat::DeleteFile(dir / "c"));
    EXPECT_TRUE(plat::DeleteFile(dir / "c"));  // already gone counts as done
    EXPECT_FALSE(plat::CopyFile(dir / "missing", dir / "d"));

    WriteText(dir / "new", "flushed");
    WriteText(dir / "a", "replaced");
    ASSERT_TRUE(plat::RenameFileDurably(dir / "new", dir / "a"));
    EXPECT_EQ(ReadText(dir / "a"), "flushed");
    EXPECT_FALSE(plat::IsRegularFile(dir / "new"));
    // A rename that fails for want of a source must leave the destination as it was.
    EXPECT_FALSE(plat::RenameFileDurably(dir / "missing", dir / "a"));
    EXPECT_EQ(ReadText(dir / "a"), "flushed");
}

TEST(Files, DeleteMatchingStaysInsideItsFolder) {
    TempDir dir;
    ASSERT_TRUE(plat::MakeFolder(dir / "sub"));
    // Against "t*.png" only t1.png and t2.png count: t1.wav has another ending, sub/t3.png lies a
    // level deeper and .hidden.png does not start with t.
    for (const char* name : {"t1.png", "t2.png", "t1.wav", "sub/t3.png", ".hidden.png"}) WriteText(dir / name, "x");
    EXPECT_EQ(plat::DeleteMatching(dir.Path().string(), "t*.png"), 2);
    EXPECT_FALSE(plat::IsRegularFile(dir / "t1.png"));
    EXPECT_TRUE(plat::IsRegularFile(dir / "t1.wav"));
    EXPECT_TRUE(plat::IsRegularFile(dir / "sub/t3.png"));
    EXPECT_TRUE(plat::IsRegularFile(dir / ".hidden.png"));
    EXPECT_TRUE(plat::IsFolder(dir / "sub"));
    // A pattern that leads out of the folder is refused with -1, as is a missing folder; 0 would
    // mean that nothing matched.
    EXPECT_EQ(plat::DeleteMatching(dir.Path().string(), "../*"), -1);
    EXPECT_EQ(plat::DeleteMatching(dir / "nowhere", "*"), -1);
}

TEST(Files, UniqueFilesAndWorkFolders) {
    TempDir dir;
    std::string first;
    std::string second;
    // The path that was chosen comes back through the last argument. Both files stay open
    // together, so the second call must find another name.
    plat::File a = plat::File::CreateUniqueIn(dir.Path().string(), "tmp", first);
    plat::File b = plat::File::CreateUniqueIn(dir.Path().string(), "tmp", second);
    ASSERT_TRUE(a.IsOpen() && b.IsOpen());
    EXPECT_NE(first, second);
    EXPECT_EQ(plat::FolderOf(first), dir.Path().string());

    std::string workPath;
    {
        // The work folder is made inside the given one and removed with its contents when the
        // object ends, so its path is copied out for the check after the block.
        plat::WorkFolder work(dir.Path().string());
        ASSERT_TRUE(work.IsValid());
        workPath = work.Path();
        struct stat st {};
        ASSERT_EQ(::stat(workPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700U);
        WriteText(workPath + "/inside", "x");
    }
    EXPECT_FALSE(plat::IsFolder(workPath));
    {
        plat::WorkFolder kept(dir.Path().string());
        workPath = kept.Path();
        WriteText(workPath + "/inside", "x");
        // Keep cancels the removal, and the folder and its file outlive the object.
        kept.Keep();
    }
    EXPECT_EQ(ReadText(workPath + "/inside"), "x");
}

TEST(Files, SameFileLooksThroughSpelling) {
    TempDir dir;
    WriteText(dir / "a", "x");
    WriteText(dir / "b", "x");
    ASSERT_TRUE(plat::MakeFolder(dir / "sub"));
    // The folder sub has to exist, since the system resolves "sub/.." by walking through it.
    EXPECT_TRUE(plat::IsSameFile(dir / "a", dir / "sub/../a"));
    // Equal contents do not make two names the same file.
    EXPECT_FALSE(plat::IsSameFile(dir / "a", dir / "b"));
    EXPECT_FALSE(plat::IsSameFile(dir / "a", dir / "missing"));
}

TEST(Files, PendingFileReplacesOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir / "out.bin";
    WriteText(target, "old contents");
    {
        plat::PendingFile pending(target);
        ASSERT_TRUE(pending.IsOpen());
        ASSERT_TRUE(pending.Out().WriteAt(0, "new", 3));
        EXPECT_EQ(ReadText(target), "old contents");  // untouched until the commit
        ASSERT_TRUE(pending.Commit());
    }
    EXPECT_EQ(ReadText(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644U);
    {
        // This one ends without a Commit, so its seven bytes are dropped and the target keeps
        // "new".
        plat::PendingFile abandoned(target);
        ASSERT_TRUE(abandoned.Out().WriteAt(0, "partial", 7));
    }
    EXPECT_EQ(ReadText(target), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left behind

    // With no folder to write in, the object is created but not open, and calling Commit on it
    // just returns false.
    plat::PendingFile nowhere(dir / "missing-folder/out.bin");
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_FALSE(nowhere.Commit());
}

// The mode of a finished file: 0666 less the umask for a new file, the old file's mode for a replaced one.
TEST(Files, PendingFileTakesTheUmaskOrTheReplacedFilesMode) {
    struct Case {
        mode_t umask;
        int existingMode;  // -1: no file there yet
        mode_t expected;
    };
    // For new files, 0666 less 022 is 0644, less 077 is 0600 and less 002 is 0664. In the last two
    // rows the old mode wins: umask 077 would cut 0640 down to 0600, yet 0640 is expected.
    const Case cases[] = {{022, -1, 0644}, {077, -1, 0600}, {002, -1, 0664}, {077, 0640, 0640}, {022, 0600, 0600}};
    for (const Case& c : cases) {
        TempDir dir;
        const std::string target = dir / "out.bin";
        if (c.existingMode >= 0) {
            WriteText(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.existingMode)), 0);
        }
        // The umask belongs to the whole process. The outcome is kept in a bool so that the umask
        // is restored before an assertion can leave the test.
        const mode_t saved = ::umask(c.umask);
        plat::PendingFile pending(target);
        const bool written = pending.IsOpen() && pending.Out().WriteAt(0, "new", 3) && pending.Commit();
        ::umask(saved);
        ASSERT_TRUE(written);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask 07777 takes in the set-id and sticky bits too, so a stray one would fail the
        // comparison.
        EXPECT_EQ(st.st_mode & 07777, c.expected) << "umask " << std::oct << c.umask << " existing " << c.existingMode;
    }
}

TEST(Files, PendingFileWritesNamesUpToTheFolderLimit) {
    TempDir dir;
    // Common Linux file systems allow 255 bytes in a name. With 250 used by the target, a
    // temporary name made by adding more than five to it could not be created.
    const std::string target = dir / std::string(250, 'n');
    plat::PendingFile pending(target);
    ASSERT_TRUE(pending.IsOpen());
    ASSERT_TRUE(pending.Out().WriteAt(0, "long", 4));
    ASSERT_TRUE(pending.Commit());
    EXPECT_EQ(ReadText(target), "long");
}

}  // namespace
