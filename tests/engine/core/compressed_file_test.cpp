// Compressed files of Lib: the file layout, round trips, refused sources and levels, damaged compressed
// files, and that a failure leaves the destination as it was and no work file behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "pylengine/lib.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The engine's path and its log in one folder, the files under test in a subfolder of it.
struct Workspace {
    // Members are set up in the order they are declared, so dir has to stand above files, whose
    // initial value is built from it.
    TempDir dir;
    std::string files = dir / "files";
    // Settings.Path gets a closing slash because the log blocks repeat it in that form. LogState
    // has to be on, or the failing calls would leave no data.log to check. Both settings belong to
    // the current engine context, so a second Workspace in the same test points the engine at its
    // own folder.
    Workspace() {
        fs::create_directory(files);
        pyl::EngineContext::Current().Settings.Path = dir.Path().string() + "/";
        pyl::EngineContext::Current().Log.LogState = true;
    }
    std::string File(const std::string& name) const { return files + "/" + name; }
    // The log lines without their date and time.
    std::vector<std::string> Log() const {
        // A log file that does not exist counts as an empty log, which is how a test sees that
        // nothing was reported.
        if (!fs::exists(dir / "data.log")) return {};
        std::vector<std::string> texts;
        for (const std::string& line : engine_test::LogLines(dir / "data.log")) {
            // The dashed separator lines carry no time stamp and stay whole. Other lines lose
            // their first 20 characters, and substr throws if a line is shorter than that.
            texts.push_back(line.rfind('-', 0) == 0 ? line : line.substr(20));
        }
        return texts;
    }
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(files)) names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so they are sorted before a
        // test compares them with ElementsAre. Subfolders are listed too, not just files.
        std::sort(names.begin(), names.end());
        return names;
    }
};

Bytes Repeated(std::size_t count, unsigned char value) {
    // Round brackets choose the constructor taking a count and a value; curly ones would be read
    // as a list of two elements.
    return Bytes(count, value);
}

// Bytes that zlib cannot shrink.
Bytes Noise(std::size_t count) {
    Bytes bytes(count);
    // The starting state is fixed, so each run gets the same bytes and a shorter result is the
    // beginning of a longer one.
    std::uint32_t state = 12345;
    for (unsigned char& byte : bytes) {
        // A linear congruential step, where unsigned arithmetic wraps at 32 bits by rule. The top
        // byte is taken because the low bits of such a generator repeat after short periods, which
        // zlib could exploit.
        state = state * 1664525U + 1013904223U;
        byte = static_cast<unsigned char>(state >> 24U);
    }
    return bytes;
}

// Writes the size as the file stores it, lowest byte first: 1000 is 0x3E8 and gives E8 03 00 00.
// Going through the unsigned type keeps the shifts well defined for negative sizes, so -1 gives
// four FF bytes.
Bytes SizeField(std::int32_t size) {
    const auto bits = static_cast<std::uint32_t>(size);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8U),
            static_cast<unsigned char>(bits >> 16U), static_cast<unsigned char>(bits >> 24U)};
}

// The first argument is taken by value, so the caller's own bytes stay unchanged while the copy
// grows.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ENGINE_TEST(CompressedFile, HoldsTheSizeThenTheZlibStream) {
    Workspace ws;
    WriteBytes(ws.File("plain"), Repeated(1000, 'x'));
    const pyl::Lib lib;
    ASSERT_TRUE(lib.FileCompress(ws.File("plain"), ws.File("packed")));
    const Bytes packed = ReadBytes(ws.File("packed"));
    // The check below copies the first six bytes, so a shorter file has to end the test here
    // instead of being read past its end.
    ASSERT_GT(packed.size(), 6U);
    // 1000 is E8 03 00 00 with the lowest byte first. 78 DA is the zlib header for a 32 KiB window
    // and a level from 7 to 9, so this also pins the level used when the caller names none.
    EXPECT_THAT(Bytes(packed.begin(), packed.begin() + 6), ElementsAre(0xE8, 0x03, 0x00, 0x00, 0x78, 0xDA));
    EXPECT_LT(packed.size(), 100U);
    ASSERT_TRUE(lib.FileUncompress(ws.File("packed"), ws.File("restored")));
    EXPECT_EQ(ReadBytes(ws.File("restored")), Repeated(1000, 'x'));
    EXPECT_TRUE(ws.Log().empty());
}

ENGINE_TEST(CompressedFile, RoundTripsAtEveryAcceptedLevelOverLongerOldFiles) {
    struct Case {
        const char* what;
        Bytes data;
        std::int32_t quality;
    };
    // Level 0 stores without compressing, 1 and 9 are the ends of zlib's compressing range, and -1
    // asks zlib for its default. The two-byte case is the smallest source that is accepted.
    const std::vector<Case> cases = {
        {"repetitive, best", Repeated(5000, 7), 9},
        {"repetitive, fastest", Repeated(5000, 7), 1},
        {"stored", Repeated(300, 1), 0},
        {"zlib's default level", Noise(64), -1},
        {"incompressible", Noise(4096), 9},
        {"two bytes", {1, 2}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new workspace for each case keeps files of an earlier case from hiding a failure in
        // this one.
        Workspace ws;
        WriteBytes(ws.File("plain"), c.data);
        // Older, longer files at both destinations must end up exactly as long as the new contents.
        WriteBytes(ws.File("packed"), Noise(20000));
        WriteBytes(ws.File("restored"), Noise(20000));
        const pyl::Lib lib;
        ASSERT_TRUE(lib.FileCompress(ws.File("plain"), ws.File("packed"), c.quality));
        // Turning one side into a std::string compares the text; two plain char pointers would be
        // compared by address.
        if (c.what == std::string("incompressible")) {
            // Beside the 4 bytes of the size field, zlib adds its own header, block headers and
            // checksum. Noise therefore grows, and an output buffer of only the source's length
            // would be too small for it.
            EXPECT_GT(fs::file_size(ws.File("packed")), c.data.size() + 4);
        }
        ASSERT_TRUE(lib.FileUncompress(ws.File("packed"), ws.File("restored")));
        EXPECT_EQ(ReadBytes(ws.File("restored")), c.data);
        // The full list of names is compared, so a work file left in the folder would fail the
        // test as well.
        EXPECT_THAT(ws.FileNames(), ElementsAre("packed", "plain", "restored"));
    }
}

// Source and destination are one path in both calls. That only works if the source is read to its
// end before the destination is replaced; opening the destination for writing first would empty
// the input.
ENGINE_TEST(CompressedFile, CompressingAFileOverItselfReplacesIt) {
    Workspace ws;
    WriteBytes(ws.File("data"), Repeated(100, 3));
    const pyl::Lib lib;
    ASSERT_TRUE(lib.FileCompress(ws.File("data"), ws.File("data")));
    ASSERT_TRUE(lib.FileUncompress(ws.File("data"), ws.File("data")));
    EXPECT_EQ(ReadBytes(ws.File("data")), Repeated(100, 3));
}

ENGINE_TEST(CompressedFile, RefusedLevelLogsBothBlocksAndKeepsTheDestination) {
    Workspace ws;
    WriteBytes(ws.File("plain"), Repeated(100, 'a'));
    WriteBytes(ws.File("packed"), {'o', 'l', 'd'});
    const pyl::Lib lib;
    // zlib accepts levels from -1 to 9. It answers 12 with its stream error, number -2, which the
    // first log block below repeats.
    EXPECT_FALSE(lib.FileCompress(ws.File("plain"), ws.File("packed"), 12));
    EXPECT_EQ(ReadBytes(ws.File("packed")), Bytes({'o', 'l', 'd'}));
    EXPECT_THAT(ws.FileNames(), ElementsAre("packed", "plain"));
    const std::string path = ws.dir.Path().string() + "/";
    // The private routine reports first, with both paths and zlib's number and text. The public
    // method then adds its own block, whose Source, Number and Description hold no zlib details.
    // The order and the full text of both blocks are compared.
    EXPECT_THAT(ws.Log(), ElementsAre("--------------------------------------", "Error: (private_zlib_compressfile)",
                                      "Path=" + path, "Source file: " + ws.File("plain"),
                                      "Destination file: " + ws.File("packed"), "Source: zlib", "Number: -2",
                                      "Description: stream error", "--------------------------------------",
                                      "Error: (FileCompress)", "Path=" + path, "Filename=" + ws.File("plain"),
                                      "Source: ", "Number: 0", "Description: "));
}

ENGINE_TEST(CompressedFile, SourcesWithoutDataAreRefusedBeforeAnythingIsWritten) {
    // Zero bytes and one byte both fall short of the two bytes a source needs, so both are refused
    // in the same way as a missing file.
    for (const Bytes& source : {Bytes{}, Bytes{'x'}}) {
        Workspace ws;
        WriteBytes(ws.File("plain"), source);
        const pyl::Lib lib;
        EXPECT_FALSE(lib.FileCompress(ws.File("plain"), ws.File("packed")));
        EXPECT_FALSE(lib.FileCompress(ws.File("missing"), ws.File("packed")));
        EXPECT_FALSE(lib.FileUncompress(ws.File("plain"), ws.File("restored")));
        EXPECT_THAT(ws.FileNames(), ElementsAre("plain"));
        // Only the public blocks: the private routines never ran.
        const std::vector<std::string> log = ws.Log();
        // Two refused compressions, for the short file and the missing one, and one refused
        // decompression make up the counts 2 and 1.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Error: (FileCompress)"), 2);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Error: (FileUncompress)"), 1);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) { return line.find("private_zlib") != std::string::npos; }),
                  0);
    }
}

ENGINE_TEST(CompressedFile, DamagedFilesAreRefusedAndLeaveTheDestinationAlone) {
    Workspace setup;
    WriteBytes(setup.File("plain"), Repeated(1000, 'x'));
    ASSERT_TRUE(pyl::Lib().FileCompress(setup.File("plain"), setup.File("packed")));
    const Bytes good = ReadBytes(setup.File("packed"));
    // The bare zlib stream without its 4-byte size field, so the cases below can put a false size
    // in front of intact data.
    const Bytes stream(good.begin() + 4, good.end());
    Bytes flipped = good;
    // XOR with a value other than zero is sure to change the byte. The middle of the file lies
    // beyond the size field and the zlib header, so the compressed data itself is hit.
    flipped[good.size() / 2] ^= 0x55;
    Bytes badChecksum = good;
    // A zlib stream ends with a checksum of the uncompressed data. With only its last byte
    // changed, all the data still decodes and the mismatch shows at the very end.
    badChecksum.back() ^= 0x01;

    struct Case {
        const char* what;
        Bytes file;
    };
    // The stream holds exactly 1000 bytes, so 999 and 1001 test the size from both sides. One byte
    // over 1 GiB tests the upper limit. Exactly 1 GiB is tried too, although a stream of under 100
    // bytes cannot expand that far. Cutting three bytes off the end removes part of the 4-byte
    // checksum.
    const std::vector<Case> cases = {
        {"shorter than the size field", {0xE8, 0x03, 0x00}},
        {"size field only", SizeField(1000)},
        {"negative size", Concat(SizeField(-1), stream)},
        {"most negative size", Concat(SizeField(INT32_MIN), stream)},
        {"size over 1 GiB", Concat(SizeField((1 << 30) + 1), stream)},
        {"size far beyond what the stream can hold", Concat(SizeField(1 << 30), stream)},
        {"size one too large", Concat(SizeField(1001), stream)},
        {"size one too small", Concat(SizeField(999), stream)},
        {"zero size for a stream with data", Concat(SizeField(0), stream)},
        {"not a zlib stream", Concat(SizeField(1000), Noise(40))},
        {"damaged deflate data", flipped},
        {"wrong checksum", badChecksum},
        {"truncated stream", Bytes(good.begin(), good.end() - 3)},
        {"stream far longer than any compressor writes", Concat(SizeField(10), Noise(5000))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace ws;
        WriteBytes(ws.File("packed"), c.file);
        WriteBytes(ws.File("restored"), {'k', 'e', 'e', 'p'});
        EXPECT_FALSE(pyl::Lib().FileUncompress(ws.File("packed"), ws.File("restored")));
        // The old contents must survive even where the damage only shows after all data has been
        // decoded, as with the wrong checksum.
        EXPECT_EQ(ReadBytes(ws.File("restored")), Bytes({'k', 'e', 'e', 'p'}));
        EXPECT_THAT(ws.FileNames(), ElementsAre("packed", "restored"));
        const std::vector<std::string> log = ws.Log();
        // Guards the accesses below: log[1], and the last eight lines taken by stepping back from
        // the end.
        ASSERT_GE(log.size(), 9U);
        EXPECT_EQ(log[1], "Error: (private_zlib_uncompressfile)");
        // Only the second line of the private block is checked, since its details differ with the
        // kind of damage. The public block is the same for each case and is compared in full as
        // the last eight lines. The list mixes literals and joined strings, so the literals are
        // wrapped to give all elements one type.
        EXPECT_THAT(
            std::vector<std::string>(log.end() - 8, log.end()),
            ElementsAreArray({std::string("--------------------------------------"),
                              std::string("Error: (FileUncompress)"), std::string("Error during file decompression."),
                              "Path=" + ws.dir.Path().string() + "/", "Filename=" + ws.File("packed"),
                              std::string("Source: "), std::string("Number: 0"), std::string("Description: ")}));
    }
}

ENGINE_TEST(CompressedFile, UnwritableDestinationFailsWithoutLeftovers) {
    Workspace ws;
    WriteBytes(ws.File("plain"), Repeated(100, 'a'));
    fs::create_directory(ws.File("folder"));
    const pyl::Lib lib;
    // A folder already stands at the destination path, so no file can take that name. The next
    // call fails for another reason: the parent folders of its destination do not exist.
    EXPECT_FALSE(lib.FileCompress(ws.File("plain"), ws.File("folder")));
    EXPECT_FALSE(lib.FileCompress(ws.File("plain"), ws.File("no/such/folder/packed")));
    EXPECT_THAT(ws.FileNames(), ElementsAre("folder", "plain"));
    // The folder that blocked the destination is checked as well, since a work file might have
    // been left inside it.
    EXPECT_TRUE(fs::is_empty(ws.File("folder")));
}

}  // namespace
