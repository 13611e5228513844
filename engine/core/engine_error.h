// The error numbers the engine raises itself and the details an error block of the session log reports.
// EngineError, the one exception type with which failures travel, is public (pylengine/engine_error.h).
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/engine_error.h"

namespace pyl {

// Error numbers the engine raises itself (the numbering of the classic runtime errors).
inline constexpr std::int32_t kErrOverflow = 6;
inline constexpr std::int32_t kErrOutOfMemory = 7;
inline constexpr std::int32_t kErrDivisionByZero = 11;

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
