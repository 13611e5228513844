// Shared pieces of the engine core tests: reading the session log back, and building the math tables
// the way the device start-up does.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "session/engine_context.h"
#include "core/math_tables.h"
#include "temp_dir.h"

namespace engine_test {

// The lines of a log file, each without its CR LF; a last line without CR LF is marked.
inline std::vector<std::string> LogLines(const std::string& path) {
    const std::string text = testing_support::ReadText(path);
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

// A dated line: "MM-DD-YYYY HH:MM:SS ", then `textPattern` (a regular expression).
inline ::testing::Matcher<const std::string&> Dated(const std::string& textPattern) {
    return ::testing::MatchesRegex("[01][0-9]-[0-3][0-9]-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] " + textPattern);
}

// Sets Pi and TwoPi and builds the angle and direction tables of the calling thread's context.
inline void BuildMathTables() {
    pyl::MathTables& math = pyl::EngineContext::Current().Math;
    math.Pi = pyl::kSinglePi;
    math.TwoPi = pyl::kSingleTwoPi;
    pyl::BuildAngleTables();
    pyl::BuildDirectionTables();
}

}  // namespace engine_test
