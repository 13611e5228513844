// The session log "data.log" in its folder (the engine's path unless a log folder is set), and the error block with
// which members report a caught failure. Logging never fails: a line that cannot be written is lost silently.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/core_context.h"
#include "core/engine_error.h"

namespace pyl {

inline constexpr std::string_view kLogSeparator = "--------------------------------------";  // 38 hyphens

// "Error: (" + member + ")", the usual heading of an error block.
std::string ErrorHeading(std::string_view member);

// One context's session log: a view of its log switch and folder and of the engine's path, read afresh for
// every line, so a log made once follows later changes to them. The public members make it from the current
// context and hand it to the routines that log; it must not outlive the context it views.
class SessionLog {
public:
    explicit SessionLog(const CoreContext& core) : settings_(&core.Log), path_(&core.Settings.Path) {}
    explicit SessionLog(const CoreContext&& core) = delete;  // would outlive the context it views

    // Writes one line while the log is switched on: the local date (MM-DD-YYYY), a blank, the local time
    // (HH:MM:SS), a blank and `text`; a text that begins with "-" is written alone. Lines end with CR LF.
    // With `resetLog` the file is emptied first.
    void Write(std::string_view text, bool resetLog = false) const;

    // The full path of the log file: the log folder, or the engine's path while no log folder is set,
    // followed by "data.log".
    std::string FilePath() const;

    // Writes an error block: the separator, `heading`, the context lines in order, then "Source: ",
    // "Number: " and "Description: " with `details`.
    void WriteErrorBlock(std::string_view heading, std::initializer_list<std::string_view> contextLines,
                         const ErrorDetails& details) const;

private:
    const LogSettings* settings_;
    const std::string* path_;
};

}  // namespace pyl
