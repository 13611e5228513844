// The session log read back by the tests, line by line.
#pragma once

#include <string>
#include <vector>

namespace engine_test {

// The lines of a log file, each without its CR LF; a last line without CR LF is marked.
std::vector<std::string> LogLines(const std::string& path);

// The lines of a log file without CR LF and without the date and time a dated line starts with; none when
// there is no log.
std::vector<std::string> UndatedLogLines(const std::string& path);

}  // namespace engine_test
