// Shared pieces of the engine tests: reading the session log back, with or without the date and time of
// its lines, and building the math tables the way the device start-up does.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/math_tables.h"
#include "log_lines.h"
#include "session/engine_context.h"

namespace engine_test {

// A dated line: "MM-DD-YYYY HH:MM:SS ", then `textPattern` (a regular expression).
inline ::testing::Matcher<const std::string&> Dated(const std::string& textPattern) {
    return ::testing::MatchesRegex("[01][0-9]-[0-3][0-9]-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] " + textPattern);
}

// Sets Pi and TwoPi and builds the angle and direction tables of the calling thread's context.
inline void BuildMathTables() {
    pyl::MathTables& math = pyl::EngineContext::Current().Math;
    math.Pi = pyl::kSinglePi;
    math.TwoPi = pyl::kSingleTwoPi;
    pyl::BuildAngleTables(math);
    pyl::BuildDirectionTables(math);
}

}  // namespace engine_test
