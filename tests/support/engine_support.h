// Shared pieces of the engine tests: reading the session log back, with or without the date and time of
// its lines, and building the math tables the way the device start-up does.
#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/math_tables.h"
#include "session/engine_context.h"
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

// The lines of a log file without CR LF and without the date and time a dated line starts with; none when
// there is no log.
inline std::vector<std::string> UndatedLogLines(const std::string& path) {
    std::vector<std::string> lines;
    if (!std::filesystem::exists(path)) return lines;
    const std::string text = testing_support::ReadText(path);
    static const std::regex dated("^[01][0-9]-[0-3][0-9]-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] ");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(std::regex_replace(text.substr(start, end - start), dated, ""));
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
