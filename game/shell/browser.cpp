// The default browser: found on PATH, started through the platform's shell with an argument vector.
#include "shell/browser.h"

#include <utility>

#include "pylplatform/system/shell.h"
#include "pylplatform/window/window.h"

namespace vostrel {

Browser::Browser(LogSink log, Spawner spawner) : log_(std::move(log)), spawner_(std::move(spawner)) {
    if (!spawner_)
        spawner_ = [](const std::string& program, const std::vector<std::string>& arguments) {
            return plat::StartProgram(program, arguments);
        };
}

void Browser::FindDefaultBrowser() {
    browserExe_ = plat::FindOnPath("xdg-open");
}

std::vector<std::string> Browser::OpenArguments(const std::string& browserExe, const std::string& documentPath) {
    return {browserExe, documentPath};
}

bool Browser::OpenInBrowser(const std::string& documentPath) {
    if (documentPath.empty()) {
        if (log_) log_("No document to open");
        return false;
    }
    if (browserExe_.empty()) {
        if (log_) log_("No browser found to open " + documentPath);
        return false;
    }
    // A full-screen game would hide the browser: the game window makes way first.
    if (window_ != nullptr) window_->Minimize();
    const bool started = spawner_(browserExe_, OpenArguments(browserExe_, documentPath));
    if (!started && log_) log_("The browser " + browserExe_ + " could not be started");
    return started;
}

std::string GetShortPath(const std::string& longPath) {
    return plat::AbsoluteFilePath(longPath);
}

}  // namespace vostrel
