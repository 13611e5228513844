// Pak archives: the byte layout of a small archive, passwords, secure archives, single-entry unpacks,
// clean-up, refused packs, and hostile archives that must write nothing anywhere.
#include "pylengine/pak.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/unpacked_file_list.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Names = std::vector<std::string>;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

// Hands out the context's own list and not a copy, so tests can both read it and plant entries in
// it before an unpack.
std::vector<std::string>& UnpackedFiles() {
    return pyl::EngineContext::Current().UnpackedFiles.Files;
}

// A media folder (the engine's path, with the log) and a folder of source files beside it.
struct PakWorkspace {
    // Must stay above media and src, which are built from it. Both folders lie inside this root,
    // so a file that escapes from the media folder would turn up beside them.
    TempDir root;
    std::string media = root / "media";
    std::string src = root / "src";
    // UnPack is given bare archive names and finds them below Settings.Path, which is why the path
    // is the media folder and ends in a slash. Logging is switched on so that refused calls leave
    // a block to compare.
    PakWorkspace() {
        fs::create_directory(media);
        fs::create_directory(src);
        pyl::EngineContext::Current().Settings.Path = media + "/";
        pyl::EngineContext::Current().Log.LogState = true;
    }
    std::string Media(const std::string& name) const { return media + "/" + name; }
    std::string Source(const std::string& name, const Bytes& bytes) const {
        const std::string path = src + "/" + name;
        // Creates the folders in front of the name as well, so a source such as sub/b.wav works.
        // The full path is returned, ready to pass to Pack.
        fs::create_directories(fs::path(path).parent_path());
        WriteBytes(path, bytes);
        return path;
    }
    // Static, so it can list folders other than media. Sorting is needed because the directory
    // iterator promises no order.
    static Names List(const std::string& folder) {
        Names names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    Names MediaNames() const { return List(media); }
    // The log lines without their date and time.
    Names Log() const {
        if (!fs::exists(Media("data.log"))) return {};
        Names texts;
        for (const std::string& line : engine_test::LogLines(Media("data.log"))) {
            // Separator lines have no time stamp; the others lose their first 20 characters and
            // must be at least that long, or substr throws.
            texts.push_back(line.rfind('-', 0) == 0 ? line : line.substr(20));
        }
        return texts;
    }
    // A block of Pak is three lines: separator, method and message. A log with fewer lines is
    // returned whole, since stepping back three from its end would leave the list.
    Names LastBlock() const {
        const Names log = Log();
        return log.size() < 3 ? log : Names(log.end() - 3, log.end());
    }
};

const Bytes kA = {1, 2, 3};
const Bytes kB = {4, 5};

void AppendInt32(Bytes& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Stores the lowest byte first, the order in which the archive keeps its counts and sizes.
    for (unsigned shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(bits >> shift));
}

void AppendPadded(Bytes& out, std::string text, std::size_t width) {
    // resize works both ways: shorter texts are filled with blanks and longer ones are cut to the
    // width.
    text.resize(width, ' ');
    out.insert(out.end(), text.begin(), text.end());
}

// The size is kept apart from the data so that a test can store a size that does not match the
// bytes that follow.
struct RawEntry {
    std::string name;
    std::int32_t size;
    Bytes data;
};

// An archive with the empty password, written by hand: `last` is the stored entry count minus 1, the
// data of all entries follows the table, XORed with the key text.
Bytes RawArchive(const std::vector<RawEntry>& entries, std::int32_t last, const std::string& key = "K") {
    Bytes out;
    // The title and five reserved fields of 50 bytes fill bytes 0 to 299. Byte 300 is the password
    // length, 0 here. The entry count follows at 301, and the table starts at 305 with 36 bytes
    // for each entry: 32 for the name and 4 for the size.
    AppendPadded(out, "Pyl Pak v.1", 50);
    for (int i = 0; i < 5; ++i) AppendPadded(out, "Reserved", 50);
    out.push_back(0);
    AppendInt32(out, last);
    for (const RawEntry& entry : entries) {
        AppendPadded(out, entry.name, 32);
        AppendInt32(out, entry.size);
    }
    // The key position is shared by all entries and is not reset between them. With the key XY and
    // a first entry of 3 bytes, the second entry starts with Y.
    std::size_t k = 0;
    for (const RawEntry& entry : entries) {
        for (const unsigned char byte : entry.data) {
            // The remainder needs a key of at least one character as soon as any entry has data.
            out.push_back(byte ^ static_cast<unsigned char>(key[k++ % key.size()]));
        }
    }
    return out;
}

Bytes RawArchive(const std::vector<RawEntry>& entries) {
    // The size is cast before 1 is taken off, so an empty list gives -1 and not a huge unsigned
    // number.
    return RawArchive(entries, static_cast<std::int32_t>(entries.size()) - 1);
}

ENGINE_TEST(Pak, SmallArchiveIsWrittenByteForByteAndUnpacked) {
    PakWorkspace ws;
    // The second source lies in a subfolder, and the archive must hold only b.wav as its name.
    const Names files = {ws.Source("a.png", kA), ws.Source("sub/b.wav", kB)};
    ASSERT_TRUE(pyl::Pak().Pack(files, ws.Media("test.pak"), "", "XY"));
    const Bytes archive = ReadBytes(ws.Media("test.pak"));
    // 300 header bytes, 1 for the password length, 4 for the count, 2 x 36 for the table and 5 of
    // data make 382.
    ASSERT_EQ(archive.size(), 382U);
    EXPECT_EQ(archive, RawArchive({{"a.png", 3, kA}, {"b.wav", 2, kB}}, 1, "XY"));
    // The key position runs on from one file to the next.
    EXPECT_THAT(Bytes(archive.end() - 5, archive.end()), ElementsAre(1 ^ 'X', 2 ^ 'Y', 3 ^ 'X', 4 ^ 'Y', 5 ^ 'X'));

    ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "XY"));
    EXPECT_EQ(ReadBytes(ws.Media("a.png")), kA);
    EXPECT_EQ(ReadBytes(ws.Media("b.wav")), kB);
    // The list holds full paths in the order of the entries, which is what a later clean-up works
    // from.
    EXPECT_THAT(UnpackedFiles(), ElementsAre(ws.Media("a.png"), ws.Media("b.wav")));
    EXPECT_TRUE(ws.Log().empty());
}

ENGINE_TEST(Pak, PasswordIsStoredObfuscatedAndMustMatchExactly) {
    PakWorkspace ws;
    ASSERT_TRUE(pyl::Pak().Pack({ws.Source("a.png", kA)}, ws.Media("test.pak"), "Secret", "K"));
    const Bytes archive = ReadBytes(ws.Media("test.pak"));
    // Byte 300 holds the length of the password, and its characters start at 301.
    ASSERT_EQ(archive[300], 6);
    const std::string plain = "Secret";
    // The mask is worked out from the first character, and the loop then requires the same mask
    // for all the others. The test thus fixes the scheme without naming the value. A mask of 0
    // would mean that the password is stored as plain text.
    const unsigned char mask = archive[301] ^ static_cast<unsigned char>(plain[0]);
    EXPECT_NE(mask, 0);
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(archive[301 + i] ^ mask, plain[i]);

    // A planted entry shows that a refused unpack does not even clear the list left by an earlier
    // one.
    UnpackedFiles() = {"/previous"};
    // The wrong passwords differ in case, in a missing last letter, in an added blank, in being
    // empty and in repeating the right one. Comparing only a common beginning, or trimming blanks,
    // would let some of them through.
    for (const char* wrong : {"secret", "Secre", "Secret ", "", "SecretSecret"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(pyl::Pak().UnPack("test.pak", wrong, "K"));
        EXPECT_THAT(ws.LastBlock(),
                    ElementsAre("--------------------------------------", "Error: (UnPack)", "Incorrect password."));
        EXPECT_THAT(ws.MediaNames(), ElementsAre("data.log", "test.pak"));
        EXPECT_THAT(UnpackedFiles(), ElementsAre("/previous"));
    }
    EXPECT_TRUE(pyl::Pak().UnPack("test.pak", "Secret", "K"));
    EXPECT_EQ(ReadBytes(ws.Media("a.png")), kA);
}

ENGINE_TEST(Pak, SecureArchiveIsTheArchiveScrambledAndNeedsTheSameSetting) {
    PakWorkspace ws;
    const Names files = {ws.Source("a.png", kA), ws.Source("b.wav", kB)};
    ASSERT_TRUE(pyl::Pak().Pack(files, ws.Media("plain.pak"), "pw", "key"));
    ASSERT_TRUE(pyl::Pak().Pack(files, ws.Media("secure.pak"), "pw", "key", true));
    const Bytes plain = ReadBytes(ws.Media("plain.pak"));
    const Bytes secure = ReadBytes(ws.Media("secure.pak"));
    ASSERT_EQ(plain.size(), secure.size());
    // The mask is taken from the first byte of both archives, and then each byte must differ by
    // exactly that mask. The secure form is therefore the finished plain archive, header included,
    // with one mask over all of it.
    const unsigned char mask = plain[0] ^ secure[0];
    EXPECT_NE(mask, 0);
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i] ^ secure[i], mask) << "byte " << i;

    // A wrong setting fails in both directions, and the folder listing shows that neither attempt
    // left an unpacked file or a work copy.
    EXPECT_FALSE(pyl::Pak().UnPack("secure.pak", "pw", "key", false));
    EXPECT_FALSE(pyl::Pak().UnPack("plain.pak", "pw", "key", true));
    EXPECT_THAT(ws.MediaNames(), ElementsAre("data.log", "plain.pak", "secure.pak"));
    ASSERT_TRUE(pyl::Pak().UnPack("secure.pak", "pw", "key", true));
    EXPECT_EQ(ReadBytes(ws.Media("a.png")), kA);
    EXPECT_EQ(ReadBytes(ws.Media("b.wav")), kB);
    // No work copy stays behind, and the archive itself is unchanged.
    EXPECT_THAT(ws.MediaNames(), ElementsAre("a.png", "b.wav", "data.log", "plain.pak", "secure.pak"));
    EXPECT_EQ(ReadBytes(ws.Media("secure.pak")), secure);
}

ENGINE_TEST(Pak, ThisFileOnlyWritesAndListsTheNamedEntryOnly) {
    PakWorkspace ws;
    // The archive is built by hand because its second name starts with two blanks, which the name
    // search has to ignore.
    WriteBytes(ws.Media("test.pak"), RawArchive({{"a.png", 3, kA}, {"  b.wav", 2, kB}}, 1, "XY"));
    // Matched ignoring case and the blanks around the entry name; the key position runs on over the
    // skipped entry, so b.wav only comes out right if a.png's bytes were counted.
    ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "XY", false, "B.WAV"));
    // The blanks are ignored only for the comparison; the file written to disk keeps them in its
    // name.
    EXPECT_THAT(ws.MediaNames(), ElementsAre("  b.wav", "test.pak"));
    EXPECT_EQ(ReadBytes(ws.Media("  b.wav")), kB);
    EXPECT_THAT(UnpackedFiles(), ElementsAre(ws.Media("  b.wav")));

    // Asking for a name that is not in the archive is no failure: the call succeeds, writes
    // nothing and replaces the old list with an empty one.
    ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "XY", false, "c.png"));
    EXPECT_TRUE(UnpackedFiles().empty());

    // A name of one character selects nothing: every entry is written.
    ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "XY", false, "X"));
    EXPECT_THAT(UnpackedFiles(), ElementsAre(ws.Media("a.png"), ws.Media("  b.wav")));
}

ENGINE_TEST(Pak, LongNamesAreCutAndTheLaterOfTwoEqualNamesWins) {
    PakWorkspace ws;
    // The name has 40 characters and the table holds 32, so it is cut after the digit 5 and loses
    // its extension.
    const std::string longName = "abcdefghijklmnopqrstuvwxyz0123456789.png";
    // Folders are dropped from entry names, so both files end up as dup.txt. The second one
    // overwrites the first, and the list below names the path just once.
    const Names files = {ws.Source(longName, kA), ws.Source("one/dup.txt", {'1', '1'}),
                         ws.Source("two/dup.txt", {'2', '2'})};
    ASSERT_TRUE(pyl::Pak().Pack(files, ws.Media("test.pak"), "", "K"));
    ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "K"));
    EXPECT_EQ(ReadBytes(ws.Media(longName.substr(0, 32))), kA);
    EXPECT_EQ(ReadBytes(ws.Media("dup.txt")), Bytes({'2', '2'}));
    EXPECT_THAT(UnpackedFiles(), ElementsAre(ws.Media(longName.substr(0, 32)), ws.Media("dup.txt")));
}

ENGINE_TEST(Pak, CleanUpDeletesOnlyWhatWasUnpacked) {
    PakWorkspace ws;
    // The media folder already holds a user.png, and the archive has an entry of the same name, so
    // clean-up has to go by the list of unpacked files and not by the archive's table.
    WriteText(ws.Media("user.png"), "mine");
    const Names files = {ws.Source("a.png", kA), ws.Source("b.WAV", kB), ws.Source("one.txt", {9}),
                         ws.Source("sub/user.png", {7, 7})};
    ASSERT_TRUE(pyl::Pak().Pack(files, ws.Media("test.pak"), "", "K"));

    // The user's own user.png was not written by this unpack, so clean-up must leave it.
    ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "K", false, "a.png"));
    pyl::Pak().CleanUp();
    EXPECT_THAT(ws.MediaNames(), ElementsAre("test.pak", "user.png"));
    EXPECT_EQ(testing_support::ReadText(ws.Media("user.png")), "mine");

    // This time all entries are written, so user.png is replaced by the archive's version and
    // becomes one of the files that clean-up may delete.
    ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "K"));
    const Names listed = UnpackedFiles();
    // With true, clean-up spares wave files. The extension is matched ignoring case, as b.WAV
    // shows. The next call with false then removes it.
    pyl::Pak().CleanUp(true);
    EXPECT_THAT(ws.MediaNames(), ElementsAre("b.WAV", "one.txt", "test.pak"));
    pyl::Pak().CleanUp(false);
    EXPECT_THAT(ws.MediaNames(), ElementsAre("one.txt", "test.pak"));  // a 1-byte file is never deleted
    // Clean-up deletes files but leaves the list as it was, so a second clean-up can still reach
    // what the first one spared.
    EXPECT_EQ(UnpackedFiles(), listed);

    ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "K"));
    // The free function works directly on the list it is given, and here it leaves the same files
    // as CleanUp(false).
    pyl::DeleteUnpackedFiles(pyl::EngineContext::Current().UnpackedFiles);
    EXPECT_THAT(ws.MediaNames(), ElementsAre("one.txt", "test.pak"));
    EXPECT_EQ(UnpackedFiles(), listed);
}

ENGINE_TEST(Pak, RefusedPacksLogTheirBlockAndKeepTheOlderArchive) {
    struct Case {
        const char* what;
        Names names;  // source files; "missing" is not created, "empty" has 0 bytes
        std::string password;
        std::string key;
    };
    // Some cases put a valid file before the bad one, so the refusal must also hold once the first
    // file has been accepted. The password limit comes from its length being stored in a single
    // byte.
    const std::vector<Case> cases = {
        {"no files", {}, "", "K"},
        {"missing file", {"a.png", "missing"}, "", "K"},
        {"empty file", {"a.png", "empty"}, "", "K"},
        {"empty key text", {"a.png"}, "", ""},
        {"password over 255 characters", {"a.png"}, std::string(256, 'p'), "K"},
        {"name with two dots", {"a..b.png"}, "", "K"},
        {"name with a control character", {"a\tb.png"}, "", "K"},
        {"name of blanks", {"   "}, "", "K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PakWorkspace ws;
        Names files;
        for (const std::string& name : c.names) {
            // The missing source is only a path that is not created; the empty one is created with
            // no bytes. The others get the bytes of kA.
            files.push_back(name == "missing" ? ws.src + "/missing" : ws.Source(name, name == "empty" ? Bytes{} : kA));
        }
        WriteText(ws.Media("test.pak"), "old archive");
        EXPECT_FALSE(pyl::Pak().Pack(files, ws.Media("test.pak"), c.password, c.key));
        // A refused pack must not touch an archive already at the destination, nor leave a
        // half-written one beside it.
        EXPECT_EQ(testing_support::ReadText(ws.Media("test.pak")), "old archive");
        EXPECT_THAT(ws.MediaNames(), ElementsAre("data.log", "test.pak"));
        EXPECT_THAT(ws.Log(), ElementsAre("--------------------------------------", "Error: (Pack)",
                                          "Error during file packing."));
    }
    PakWorkspace ws;
    // 255 characters are the longest password that is accepted, so the limit is tested from both
    // sides.
    EXPECT_TRUE(pyl::Pak().Pack({ws.Source("a.png", kA)}, ws.Media("test.pak"), std::string(255, 'p'), "K"));
    EXPECT_TRUE(pyl::Pak().UnPack("test.pak", std::string(255, 'p'), "K"));
}

ENGINE_TEST(Pak, HostileArchivesWriteNothingAnywhereAndFailCleanly) {
    const Bytes good = RawArchive({{"a.png", 3, kA}, {"b.wav", 2, kB}});
    struct Case {
        const char* what;
        Bytes archive;
        std::string key = "K";
    };
    // The cuts follow the layout: 300 ends just before the password length, 303 falls inside the
    // count at 301 to 304, and 340 is one byte short of the end of the first table entry at 305 to
    // 340.
    const auto cut = [&](std::size_t length) { return Bytes(good.begin(), good.begin() + length); };
    Bytes passwordCutShort = cut(303);
    // Claims a password of 5 characters where only 2 bytes are left in the file.
    passwordCutShort[300] = 5;
    // The count is stored minus 1, so INT_MAX would overflow once 1 is added in 32 bits. Two sizes
    // of INT_MAX add up to 4294967294, which wraps to -2 in 32 bits and would slip past a check
    // made on such a sum. The last name case puts a good entry first, so nothing may remain on
    // disk from entries before the bad one.
    const std::vector<Case> cases = {
        {"shorter than the header", cut(200)},
        {"no password length", cut(300)},
        {"password cut short", passwordCutShort},
        {"no entry count", cut(303)},
        {"table cut short", cut(340)},
        {"data cut short", cut(good.size() - 1)},
        {"entry count -1", RawArchive({}, -1)},
        {"most negative entry count", RawArchive({{"a.png", 3, kA}}, INT_MIN)},
        {"entry count beyond the file", RawArchive({{"a.png", 3, kA}}, INT_MAX)},
        {"negative size", RawArchive({{"a.png", -1, {}}, {"b.wav", 2, kB}})},
        {"size beyond the file", RawArchive({{"a.png", INT_MAX, kA}})},
        {"sizes that overflow together", RawArchive({{"a.png", INT_MAX, kA}, {"b.png", INT_MAX, kB}})},
        {"parent folder", RawArchive({{"../evil.png", 3, kA}})},
        {"name ..", RawArchive({{"..", 3, kA}})},
        {"name .", RawArchive({{".", 3, kA}})},
        {"sub-folder", RawArchive({{"sub/evil.png", 3, kA}})},
        {"backslash", RawArchive({{"..\\evil.png", 3, kA}})},
        {"absolute path", RawArchive({{"/tmp/evil.png", 3, kA}})},
        {"control character", RawArchive({{"a\nb.png", 3, kA}})},
        {"delete character", RawArchive({{"a\x7F.png", 3, kA}})},
        {"empty name", RawArchive({{"", 3, kA}})},
        {"good entry before a bad name", RawArchive({{"a.png", 3, kA}, {"../evil.png", 2, kB}})},
        {"empty key text", good, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PakWorkspace ws;
        WriteBytes(ws.Media("hostile.pak"), c.archive);
        UnpackedFiles() = {"/previous"};
        EXPECT_FALSE(pyl::Pak().UnPack("hostile.pak", "", c.key));
        EXPECT_THAT(ws.LastBlock(), ElementsAre("--------------------------------------", "Error: (UnPack)",
                                                "Error during file unpacking."));
        EXPECT_THAT(ws.MediaNames(), ElementsAre("data.log", "hostile.pak"));
        // An entry such as ../evil.png would land in the root folder, so the root must still hold
        // just its two folders, and src must still be empty.
        EXPECT_THAT(PakWorkspace::List(ws.root.Path().string()), ElementsAre("media", "src"));
        EXPECT_TRUE(fs::is_empty(ws.src));
        // The planted list is unchanged, so a later clean-up would still delete the files of the
        // earlier unpack and no others.
        EXPECT_THAT(UnpackedFiles(), ElementsAre("/previous"));
    }
}

ENGINE_TEST(Pak, AFailedUnpackLeavesEveryFileOfTheFolderAsItWas) {
    // The entry "dir" cannot be written: a folder of that name stands in the media folder. Entries before
    // it must not have replaced, nor taken away, the user's own victim.txt.
    struct Case {
        const char* what;
        Bytes victim;  // the user's victim.txt
        std::vector<RawEntry> entries;
        Bytes unpacked;  // victim.txt once the folder is gone and the unpack succeeds
    };
    const Bytes mine = {'m', 'i', 'n', 'e'};
    // The failing entry comes last in three cases and first in one, so the result must not depend
    // on how much was done before the failure. The empty victim checks that an existing file of 0
    // bytes is kept and not taken for a missing one. With victim.txt stored twice, the user's
    // version must come back, not the first entry's.
    const std::vector<Case> cases = {
        {"a file of the user's", mine, {{"victim.txt", 3, kA}, {"dir", 2, kB}}, kA},
        {"an empty file of the user's", {}, {{"victim.txt", 3, kA}, {"dir", 2, kB}}, kA},
        {"the same name twice", mine, {{"victim.txt", 3, kA}, {"victim.txt", 2, kB}, {"dir", 2, kB}}, kB},
        {"the failing entry first", mine, {{"dir", 2, kB}, {"victim.txt", 3, kA}}, kA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PakWorkspace ws;
        WriteBytes(ws.Media("victim.txt"), c.victim);
        fs::create_directory(ws.Media("dir"));
        WriteBytes(ws.Media("test.pak"), RawArchive(c.entries));
        UnpackedFiles() = {"/previous"};
        EXPECT_FALSE(pyl::Pak().UnPack("test.pak", "", "K"));
        EXPECT_THAT(ws.LastBlock(), ElementsAre("--------------------------------------", "Error: (UnPack)",
                                                "Error during file unpacking."));
        EXPECT_EQ(ReadBytes(ws.Media("victim.txt")), c.victim);
        // The exact list also rules out work copies or saved originals left behind by the failed
        // attempt.
        EXPECT_THAT(ws.MediaNames(), ElementsAre("data.log", "dir", "test.pak", "victim.txt"));
        EXPECT_TRUE(fs::is_empty(ws.Media("dir")));
        EXPECT_THAT(UnpackedFiles(), ElementsAre("/previous"));

        // Without the folder the same archive unpacks, and victim.txt is then replaced by its entry.
        fs::remove(ws.Media("dir"));
        // The same archive now succeeds, so the earlier failure came from the folder alone. Where
        // victim.txt is stored twice, the later entry wins and the file holds kB.
        ASSERT_TRUE(pyl::Pak().UnPack("test.pak", "", "K"));
        EXPECT_EQ(ReadBytes(ws.Media("victim.txt")), c.unpacked);
        EXPECT_EQ(ReadBytes(ws.Media("dir")), kB);
        EXPECT_THAT(ws.MediaNames(), ElementsAre("data.log", "dir", "test.pak", "victim.txt"));
    }
}

ENGINE_TEST(Pak, MissingArchiveIsReportedWithItsPath) {
    PakWorkspace ws;
    // A file of one byte is below the two-byte minimum for a file with data, so it is reported as
    // not found although it exists.
    WriteBytes(ws.Media("tiny.pak"), {1});
    for (const char* name : {"none.pak", "tiny.pak"}) {
        EXPECT_FALSE(pyl::Pak().UnPack(name, "", "K"));
        // The message names the full path that was tried, which is the engine's path followed by
        // the archive name, and differs from the general text logged for a damaged archive.
        EXPECT_THAT(ws.LastBlock(), ElementsAre("--------------------------------------", "Error: (UnPack)",
                                                "File to unpack not found: " + ws.Media(name)));
    }
}

}  // namespace
