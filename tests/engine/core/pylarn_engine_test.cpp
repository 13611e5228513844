// The root object: service properties, session values, the session start and end in the log, and the
// context shared by root objects of one thread.
#include "pylengine/core/pylarn_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_thread.h"
#include "pylengine/core/engine_context.h"
#include "pylengine/pylengine.h"
#include "temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;

std::vector<std::string> LogLines(const std::string& path) {
    const std::string text = ReadText(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A dated line: "MM-DD-YYYY HH:MM:SS " followed by the text.
::testing::Matcher<const std::string&> Dated(const std::string& text) {
    return ::testing::MatchesRegex("[01][0-9]-[0-3][0-9]-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] " + text);
}

ENGINE_TEST(PylarnEngineTest, InitializeAndTerminateLogTheSession) {
    TempDir dir;
    pyl::PylarnEngine engine;
    engine.Path(dir.Path().string());
    EXPECT_TRUE(engine.Initialize());
    engine.Terminate();
    const std::vector<std::string> lines = LogLines(dir / "data.log");
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], "--------------------------------------");
    EXPECT_THAT(lines[1], Dated("Pylarn Engine V2\\.2\\.9"));
    EXPECT_THAT(lines[2], Dated("Session: Start"));
    EXPECT_THAT(lines[3], Dated("Terminating Pylarn Engine Session"));
    EXPECT_THAT(lines[4], Dated("Session: End"));
}

}  // namespace
