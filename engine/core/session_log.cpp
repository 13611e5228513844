// The session log: one line per call, the file opened and closed each time so that the log is complete
// on disk after every line.
#include "core/session_log.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/core_context.h"
#include "pylplatform/system/clock.h"

namespace pyl {

std::string LogFilePath() {
    const CoreContext& context = CoreContext::Current();
    return (context.Log.Folder.empty() ? context.Settings.Path : context.Log.Folder) + "data.log";
}

void WriteLog(std::string_view text, bool resetLog) {
    if (!CoreContext::Current().Log.LogState) return;
    std::string line;
    if (text.empty() || text.front() != '-') line = plat::FormatDateTime(plat::LocalNow(), "MM-DD-YYYY HH:NN:SS ");
    line.append(text);
    line += "\r\n";
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(LogFilePath().c_str(), resetLog ? "wb" : "ab"), std::fclose);
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file.get());
}

std::string ErrorHeading(std::string_view member) {
    return "Error: (" + std::string(member) + ")";
}

void WriteErrorBlock(std::string_view heading, std::initializer_list<std::string_view> contextLines,
                     const ErrorDetails& details) {
    WriteLog(kLogSeparator);
    WriteLog(heading);
    for (const std::string_view line : contextLines) WriteLog(line);
    WriteLog("Source: " + details.Source);
    WriteLog("Number: " + std::to_string(details.Number));
    WriteLog("Description: " + details.Description);
}

}  // namespace pyl
