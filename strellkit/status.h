// What both classes of the library share for reporting: the status text, the key rule, the status lines
// used by more than one member, and the error that ends a member with the unexpected-error line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace strell::detail {

inline constexpr std::string_view kSuccess = "Operation completed successfully.";
inline constexpr std::string_view kFailedSuffix = "-- operation failed.";

// The status text of one object: lines joined by CR LF, no line break after the last.
class StatusText {
public:
    void Clear() { text_.clear(); }
    void Add(std::string_view line);
    const std::string& Text() const { return text_; }
    std::string_view LastLine() const;

private:
    std::string text_;
};

// True when a status text ends with the success line.
bool EndsWithSuccess(std::string_view statusText);

// Turns a key argument into its letter "A".."Z", appending the warnings of the key rule; `argName` is
// "AlphaKey", "AlphaKey1" or "AlphaKey2" and names the argument in the warnings.
char ApplyKeyRule(std::string_view key, std::string_view argName, StatusText& status);

// A run-time failure that ends a member with the unexpected-error line: an error number (errno values) and
// a description.
class StrellError : public std::runtime_error {
public:
    StrellError(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int Number() const { return number_; }

private:
    int number_;
};

// A failure of the operating system: takes errno (read it right after the failing call).
StrellError SystemError(std::string_view what);
// Input that is damaged or does not fit its format.
StrellError DataError(std::string_view what);

// "Unexpected error " + number + " - " + description + " -- operation failed.": a StrellError gives its own
// number, any other exception a number for its kind.
std::string UnexpectedErrorLine(const std::exception& error);

std::string_view TrimSpaces(std::string_view text);

}  // namespace strell::detail
