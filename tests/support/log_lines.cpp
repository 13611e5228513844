// The session log read back by the engine tests. Kept out of the shared header so that the test programs
// do not each compile the readers (and the date check) again.
#include "log_lines.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "temp_dir.h"

namespace engine_test {
namespace {

// Whether `line` starts with "MM-DD-YYYY HH:MM:SS " (digits in every digit place, month tens 0-1, day tens
// 0-3, hour tens 0-2, minute and second tens 0-5).
bool StartsDated(std::string_view line) {
    constexpr std::string_view shape = "01-31-2000 23:59:59 ";
    if (line.size() < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char want = shape[i];
        const char got = line[i];
        if (std::isdigit(static_cast<unsigned char>(want)) == 0) {
            if (got != want) return false;
        } else if (std::isdigit(static_cast<unsigned char>(got)) == 0) {
            return false;
        }
    }
    const auto atMost = [&](std::size_t at, char highest) { return line[at] <= highest; };
    return atMost(0, '1') && atMost(3, '3') && atMost(11, '2') && atMost(14, '5') && atMost(17, '5');
}

}  // namespace

std::vector<std::string> LogLines(const std::string& path) {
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

std::vector<std::string> UndatedLogLines(const std::string& path) {
    std::vector<std::string> lines;
    if (!std::filesystem::exists(path)) return lines;
    const std::string text = testing_support::ReadText(path);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (StartsDated(line)) line.remove_prefix(20);
        lines.emplace_back(line);
        start = end + 2;
    }
    return lines;
}

}  // namespace engine_test
