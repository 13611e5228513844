// The session log: line shapes, the log switch, emptying, unwritable logs, and the error block.
#include "core/session_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/engine_error.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "pylplatform/system/clock.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace {

using engine_test::Dated;
using engine_test::LogLines;
using testing::ElementsAre;
using testing_support::TempDir;

// The current context's log, pointed at a fresh folder and switched on.
struct LogFolder : pyl::SessionLog {
    // The base class is built before this member, so the log is bound to its context before the
    // folder is known; that works because the log looks its folder up again at each write.
    TempDir dir;
    LogFolder() : SessionLog(pyl::EngineContext::Current()) {
        pyl::EngineContext& context = pyl::EngineContext::Current();
        context.Settings.Path = dir.Path().string() + "/";
        context.Log.LogState = true;
    }
    std::string File() const { return dir / "data.log"; }
};

// Only a leading hyphen drops the stamp, which is why the separator, a row of hyphens, stands
// undated; a leading blank or an empty text is still dated.
ENGINE_TEST(SessionLog, LinesCarryDateAndTimeUnlessTheyStartWithAHyphen) {
    plat::ManualClock clock;
    // The stamp puts the month first and pads month, day and time to two digits, so 15 March at
    // 14:05:09 becomes 03-15-2006 14:05:09.
    clock.SetLocalTime({2006, 3, 15, 14, 5, 9, 0});
    LogFolder log;
    log.Write("Hello");
    log.Write(" leading blank");
    log.Write("");
    log.Write("-alone");
    log.Write(pyl::kLogSeparator);
    log.Write("a \"quoted\" text, kept as it is");
    EXPECT_THAT(
        LogLines(log.File()),
        ElementsAre("03-15-2006 14:05:09 Hello", "03-15-2006 14:05:09  leading blank", "03-15-2006 14:05:09 ", "-alone",
                    "--------------------------------------", "03-15-2006 14:05:09 a \"quoted\" text, kept as it is"));
}

// No manual clock is set here, so only the shape of the stamp can be checked, not its digits.
ENGINE_TEST(SessionLog, RealClockDatesLines) {
    LogFolder log;
    log.Write("now");
    EXPECT_THAT(LogLines(log.File()), ElementsAre(Dated("now")));
}

ENGINE_TEST(SessionLog, ResetLeavesOneLine) {
    LogFolder log;
    log.Write("one");
    log.Write("two");
    // True as the second argument empties the file before the line is written.
    log.Write("fresh", true);
    EXPECT_THAT(LogLines(log.File()), ElementsAre(Dated("fresh")));
}

ENGINE_TEST(SessionLog, SwitchedOffTouchesNothing) {
    LogFolder log;
    log.Write("kept");
    // The switch is read at each write and also guards the emptying: a reset while it is off must
    // leave the earlier line in place.
    pyl::EngineContext::Current().Log.LogState = false;
    log.Write("dropped");
    log.Write("dropped too", true);
    EXPECT_THAT(LogLines(log.File()), ElementsAre(Dated("kept")));
}

ENGINE_TEST(SessionLog, UnwritableLogIsASilentNoOp) {
    LogFolder log;
    // The log does not create a missing folder, so both writes have nowhere to go and must return
    // without throwing.
    pyl::EngineContext::Current().Settings.Path = log.dir / "missing/";
    log.Write("lost");
    log.Write("lost", true);
    EXPECT_FALSE(std::filesystem::exists(log.dir / "missing"));
}

ENGINE_TEST(SessionLog, ErrorBlockLines) {
    LogFolder log;
    try {
        // A real throw is needed because CurrentErrorDetails reads the exception being handled, so
        // it has to be called inside the handler.
        throw pyl::EngineError("pylengine.Texture", 53, "File not found");
    } catch (...) {
        log.WriteErrorBlock(pyl::ErrorHeading("Load"), {"Path=/media/", "Filename=x.png"}, pyl::CurrentErrorDetails());
    }
    // With no extra lines and default details the block keeps its shape: separator, heading, then
    // source, number and description, even when these are blank or 0.
    log.WriteErrorBlock(pyl::ErrorHeading("InitDevice"), {}, pyl::ErrorDetails{});
    EXPECT_THAT(
        LogLines(log.File()),
        ElementsAre("--------------------------------------", Dated("Error: \\(Load\\)"), Dated("Path=/media/"),
                    Dated("Filename=x\\.png"), Dated("Source: pylengine\\.Texture"), Dated("Number: 53"),
                    Dated("Description: File not found"), "--------------------------------------",
                    Dated("Error: \\(InitDevice\\)"), Dated("Source: "), Dated("Number: 0"), Dated("Description: ")));
}

// A log writes where the context it was made for keeps its log, whichever context is current, and follows
// that context's later changes of folder.
TEST(SessionLog, WritesToTheFolderOfItsOwnContextWhileAnotherIsCurrent) {
    TempDir ownDir;
    TempDir logDir;
    TempDir otherDir;
    pyl::EngineContext own;
    own.Settings.Path = ownDir.Path().string() + "/";
    own.Log.LogState = true;
    pyl::EngineContext other;
    other.Settings.Path = otherDir.Path().string() + "/";
    other.Log.LogState = false;  // the current context's switch must not silence the log
    const pyl::SessionLog log(own);
    const pyl::ContextScope scope(other);

    EXPECT_EQ(log.FilePath(), ownDir / "data.log");
    log.Write("mine");
    // A folder set in the context's Log takes precedence over Settings.Path from the next write
    // on; the line already written stays in the old file.
    own.Log.Folder = logDir.Path().string() + "/";
    EXPECT_EQ(log.FilePath(), logDir / "data.log");
    log.Write("moved");
    EXPECT_THAT(LogLines(ownDir / "data.log"), ElementsAre(Dated("mine")));
    EXPECT_THAT(LogLines(logDir / "data.log"), ElementsAre(Dated("moved")));
    EXPECT_FALSE(std::filesystem::exists(otherDir / "data.log"));
}

TEST(ErrorDetails, ClassifiesTheExceptionBeingHandled) {
    // The details are taken while the handler is still active and returned by value, so they can
    // be checked after the exception is gone.
    const auto detailsOf = [](auto&& raise) {
        try {
            raise();
        } catch (...) {
            return pyl::CurrentErrorDetails();
        }
        return pyl::ErrorDetails{};
    };
    const pyl::ErrorDetails engine = detailsOf([] { throw pyl::EngineError("src", -5, "bad"); });
    EXPECT_EQ(engine.Source, "src");
    EXPECT_EQ(engine.Number, -5);
    EXPECT_EQ(engine.Description, "bad");
    EXPECT_EQ(detailsOf([] { throw std::bad_alloc(); }).Number, pyl::kErrOutOfMemory);
    // A standard exception with no number of its own reports 0 and passes its what() text on as
    // the description.
    const pyl::ErrorDetails other = detailsOf([] { throw std::runtime_error("odd"); });
    EXPECT_EQ(other.Number, 0);
    EXPECT_EQ(other.Description, "odd");
    EXPECT_EQ(pyl::CurrentErrorDetails().Number, 0);  // outside a handler: nothing to report
}

}  // namespace
