// Status text, key rule and the unexpected-error line.
#include "status.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace strell::detail {

void StatusText::Add(std::string_view line) {
    if (!text_.empty()) text_ += "\r\n";
    text_ += line;
}

// The view points into text_ and is valid until the text next changes. Without a CR LF the whole
// text is the last line.
std::string_view StatusText::LastLine() const {
    const std::string_view text = text_;
    const auto pos = text.rfind("\r\n");
    return pos == std::string_view::npos ? text : text.substr(pos + 2);
}

// Judges the first character alone: "bob" gives 'B', while "7" gives 'A' and a warning.
char ApplyKeyRule(std::string_view key, std::string_view argName, StatusText& status) {
    if (key.empty()) {
        status.Add("Null " + std::string(argName) + " sent -- using 'A'.");
        return 'A';
    }
    char letter = key.front();
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') {
        status.Add(std::string(argName) + " out of range (A to Z) -- using 'A'.");
        return 'A';
    }
    return letter;
}

StrellError SystemError(std::string_view what) {
    // Copied first, because building the message could change errno. A zero becomes EIO, so that a
    // failure is not reported as number 0.
    const int number = errno != 0 ? errno : EIO;
    return StrellError(number, std::string(what) + ": " + std::strerror(number));
}

StrellError DataError(std::string_view what) {
    return StrellError(static_cast<int>(std::errc::bad_message), std::string(what));
}

std::string UnexpectedErrorLine(const std::exception& error) {
    int number = EIO;
    // The dynamic type decides the number: a StrellError brings its own, running out of memory
    // gives ENOMEM, and other exceptions keep EIO.
    if (const auto* strellError = dynamic_cast<const StrellError*>(&error)) {
        number = strellError->Number();
    } else if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        number = ENOMEM;
    }
    return "Unexpected error " + std::to_string(number) + " - " + error.what() + " " + std::string(kFailedSuffix);
}

std::string_view TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Text made up of spaces, or empty, ends here, so the subtraction below works on real
    // positions: "  ab " has first 2 and last 3, giving length 2.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace strell::detail
