// What both classes of the library share for reporting: the status text, the key rule, the status lines
// used by more than one member, and the error that ends a member with the unexpected-error line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace strell::detail {

inline constexpr std::string_view kSuccess = "Operation completed successfully.";
inline constexpr std::string_view kFailedSuffix = "-- operation failed.";

// The status text of one object: lines joined by CR LF, no line break after the last. It also records whether
// the call that wrote it succeeded: a call starts with Clear, which counts as failed until the call ends with
// Succeed.
class StatusText {
public:
    void Clear() {
        text_.clear();
        succeeded_ = false;
    }
    void Add(std::string_view line);
    // Adds the line that ends a call that did what it was asked.
    void Succeed(std::string_view line = kSuccess) {
        Add(line);
        succeeded_ = true;
    }
    const std::string& Text() const { return text_; }
    std::string_view LastLine() const;
    bool Succeeded() const { return succeeded_; }

private:
    std::string text_;
    bool succeeded_ = false;
};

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
