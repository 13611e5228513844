// The session log: one line per call, the file opened and closed each time so that the log is complete
// on disk after every line.
#include "core/session_log.h"

#include <cstdio>
#include <memory>
#include <string>

#include "pylplatform/system/clock.h"

namespace pyl {

std::string SessionLog::FilePath() const {
    // The file name is joined on with no separator added, so whichever folder is used must already
    // end with one.
    return (settings_->Folder.empty() ? *path_ : settings_->Folder) + "data.log";
}

void SessionLog::Write(std::string_view text, bool resetLog) const {
    if (!settings_->LogState) return;
    std::string line;
    // The emptiness test comes first because front() needs at least one character. An empty text
    // therefore still gets a stamped line, while kLogSeparator, beginning with a hyphen, goes out
    // bare.
    if (text.empty() || text.front() != '-') line = plat::FormatDateTime(plat::LocalNow(), "MM-DD-YYYY HH:NN:SS ");
    line.append(text);
    line += "\r\n";
    // Binary modes keep the CR LF as built; a text mode on Windows would expand the LF again.
    // unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(FilePath().c_str(), resetLog ? "wb" : "ab"),
                                                               std::fclose);
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file.get());
}

std::string ErrorHeading(std::string_view member) {
    return "Error: (" + std::string(member) + ")";
}

void SessionLog::WriteErrorBlock(std::string_view heading, std::initializer_list<std::string_view> contextLines,
                                 const ErrorDetails& details) const {
    Write(kLogSeparator);
    Write(heading);
    for (const std::string_view line : contextLines) Write(line);
    Write("Source: " + details.Source);
    Write("Number: " + std::to_string(details.Number));
    Write("Description: " + details.Description);
}

}  // namespace pyl
