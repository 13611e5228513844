// The session log "data.log" in its folder (the engine's path unless a log folder is set), and the error block with
// which members report a caught failure. Logging never fails: a line that cannot be written is lost silently.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/engine_error.h"

namespace pyl {

inline constexpr std::string_view kLogSeparator = "--------------------------------------";  // 38 hyphens

// Writes one line while the log is switched on: the local date (MM-DD-YYYY), a blank, the local time
// (HH:MM:SS), a blank and `text`; a text that begins with "-" is written alone. Lines end with CR LF.
// With `resetLog` the file is emptied first.
void WriteLog(std::string_view text, bool resetLog = false);

// The full path of the log file: the log folder, or the engine's path while no log folder is set, followed
// by "data.log".
std::string LogFilePath();

// "Error: (" + member + ")", the usual heading of an error block.
std::string ErrorHeading(std::string_view member);

// Writes an error block: the separator, `heading`, the context lines in order, then "Source: ",
// "Number: " and "Description: " with `details`.
void WriteErrorBlock(std::string_view heading, std::initializer_list<std::string_view> contextLines,
                     const ErrorDetails& details);

}  // namespace pyl
