// The one exception type with which failures travel inside the engine, and the details an error block
// of the session log reports. Public members catch it, log it and answer false; it never leaves them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace pyl {

// Error numbers the engine raises itself (the numbering of the classic runtime errors).
inline constexpr std::int32_t kErrOverflow = 6;
inline constexpr std::int32_t kErrOutOfMemory = 7;
inline constexpr std::int32_t kErrDivisionByZero = 11;

class EngineError : public std::runtime_error {
public:
    EngineError(std::string source, std::int32_t number, const std::string& description)
        : std::runtime_error(description), source_(std::move(source)), number_(number) {}

    const std::string& Source() const { return source_; }
    std::int32_t Number() const { return number_; }
    std::string Description() const { return what(); }

private:
    std::string source_;
    std::int32_t number_;
};

// What the last three lines of an error block show. Empty, 0 and empty when a block reports a false
// result of a step rather than a raised failure.
struct ErrorDetails {
    std::string Source;
    std::int32_t Number = 0;
    std::string Description;
};

// The details of the exception being handled; call only inside a catch block. An EngineError gives its
// own fields; running out of memory gives error 7; any other exception is reported with number 0 and
// its message, under the source "pylengine".
ErrorDetails CurrentErrorDetails();

}  // namespace pyl
