// The default browser and documents: xdg-open found on PATH, started with the document as its one argument
// (an argument vector, never a command interpreter); and the absolute path of an existing file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/log_sink.h"

namespace plat {
class GameWindow;
}

namespace vostrel {

// Starts `program` with `arguments` (arguments[0] the program's name); false when it could not start.
using Spawner = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

class Browser {
public:
    // `spawner` starts programs; the platform's StartProgram when empty. Tests pass their own.
    explicit Browser(LogSink log, Spawner spawner = {});

    // BrowserExe = the full path of "xdg-open" on PATH, or "" when there is none.
    void FindDefaultBrowser();
    const std::string& BrowserExe() const { return browserExe_; }
    void BrowserExe(std::string path) { browserExe_ = std::move(path); }

    // The game window, minimised right before the browser starts so that the browser comes up in front of
    // it rather than behind a full-screen game. None by default.
    void Window(plat::GameWindow* window) { window_ = window; }

    // Opens the document in the browser. An empty path, or no browser, opens nothing and logs one line.
    // Returns whether the browser was started.
    bool OpenInBrowser(const std::string& documentPath);
    // The same on this system: the browser is the shell's opener.
    bool ShellOpenDocument(const std::string& documentPath) { return OpenInBrowser(documentPath); }

    // The argument vector that opens a document: the browser's path, then the document as one argument.
    static std::vector<std::string> OpenArguments(const std::string& browserExe, const std::string& documentPath);

private:
    LogSink log_;
    Spawner spawner_;
    std::string browserExe_;
    plat::GameWindow* window_ = nullptr;
};

// The absolute path of an existing file, or "" (the short form of a path has no meaning here; an absolute
// path serves the same purpose: one argument the browser can open).
std::string GetShortPath(const std::string& longPath);

}  // namespace vostrel
