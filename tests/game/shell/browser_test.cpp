// The browser: its argument vector, PATH look-up, empty paths and missing browsers, the game window
// minimised before the browser starts; GetShortPath.
#include "shell/browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pylplatform/window/window.h"
#include "temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteText;

// Stands in for the process launcher and the log, so no real browser is started. The callbacks
// handed out by Make hold this object's address, so a Recorder must stay in place and outlive the
// browser made from it.
struct Recorder {
    std::vector<std::string> programs;
    std::vector<std::vector<std::string>> arguments;
    std::vector<std::string> log;
    const plat::GameWindow* window = nullptr;
    std::vector<int> minimizedBeforeStart;  // per start: the window's minimise requests so far

    vostrel::Browser Make() {
        return vostrel::Browser([this](std::string_view line) { log.emplace_back(line); },
                                [this](const std::string& program, const std::vector<std::string>& args) {
                                    programs.push_back(program);
                                    arguments.push_back(args);
                                    // Sampled inside the start call itself, so the count shows
                                    // whether the minimise request came before or after the start.
                                    if (window != nullptr) minimizedBeforeStart.push_back(window->MinimizeRequests());
                                    // Every start is reported as successful, so a false from the
                                    // browser means that it refused before reaching the launcher.
                                    return true;
                                });
    }
};

TEST(Browser, DocumentIsOneArgumentWhateverItHolds) {
    Recorder recorder;
    vostrel::Browser browser = recorder.Make();
    browser.BrowserExe("/usr/bin/xdg-open");
    // Blanks, quotes and shell syntax: splitting, quoting or passing through a shell would change
    // the argument vector compared below, whose first entry is the program itself.
    const std::string paths[] = {"/home/a b/help page.html", "/tmp/it's \"quoted\".html", "/tmp/$(rm -rf x);`y`.html"};
    for (const std::string& path : paths) EXPECT_TRUE(browser.OpenInBrowser(path));
    ASSERT_EQ(recorder.arguments.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.programs[i], "/usr/bin/xdg-open");
        EXPECT_EQ(recorder.arguments[i], (std::vector<std::string>{"/usr/bin/xdg-open", paths[i]}));
    }
    EXPECT_TRUE(recorder.log.empty());
}

TEST(Browser, EmptyPathOrNoBrowserOpensNothing) {
    Recorder recorder;
    vostrel::Browser browser = recorder.Make();
    browser.BrowserExe("/usr/bin/xdg-open");
    EXPECT_FALSE(browser.OpenInBrowser(""));
    EXPECT_EQ(recorder.log, std::vector<std::string>{"No document to open"});
    // The other way to fail: now the path is good but no program is set, which adds a second log
    // line and still starts nothing.
    browser.BrowserExe("");
    EXPECT_FALSE(browser.ShellOpenDocument("/tmp/help.html"));
    EXPECT_EQ(recorder.log.size(), 2U);
    EXPECT_TRUE(recorder.programs.empty());
}

TEST(Browser, TheGameWindowIsMinimisedBeforeTheBrowserStartsAndOnlyWhenItStarts) {
    const std::unique_ptr<plat::GameWindow> window = plat::GameWindow::Open("game", 320, 200);
    Recorder recorder;
    recorder.window = window.get();
    vostrel::Browser browser = recorder.Make();
    browser.Window(window.get());
    browser.BrowserExe("/usr/bin/xdg-open");
    EXPECT_FALSE(browser.OpenInBrowser(""));
    EXPECT_EQ(window->MinimizeRequests(), 0);  // nothing opens: the game stays in front

    EXPECT_TRUE(browser.OpenInBrowser("/tmp/help.html"));
    EXPECT_TRUE(browser.ShellOpenDocument("/tmp/other.html"));
    // The first start sees one request and the second sees two; minimising after the start would
    // give 0 and 1.
    EXPECT_EQ(recorder.minimizedBeforeStart, (std::vector<int>{1, 2}));

    browser.BrowserExe("");
    EXPECT_FALSE(browser.OpenInBrowser("/tmp/help.html"));
    EXPECT_EQ(window->MinimizeRequests(), 2);
}

TEST(Browser, FindsXdgOpenOnPath) {
    TempDir dir;
    WriteText(dir / "xdg-open", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((dir / "xdg-open").c_str(), 0755), 0);
    // Copied into a string before PATH changes, because setenv may invalidate the pointer that
    // getenv returned.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    Recorder recorder;
    vostrel::Browser browser = recorder.Make();
    ::setenv("PATH", dir.Path().c_str(), 1);
    browser.FindDefaultBrowser();
    const std::string found = browser.BrowserExe();
    ::setenv("PATH", "/nonexistent", 1);
    // The same browser searches again, so a failed look-up must replace the earlier find with an
    // empty path, not keep it.
    browser.FindDefaultBrowser();
    const std::string none = browser.BrowserExe();
    ::setenv("PATH", saved.c_str(), 1);
    // Compared only now, when PATH is already restored for later tests in this process.
    EXPECT_EQ(found, dir / "xdg-open");
    EXPECT_EQ(none, "");
}

TEST(Browser, ShortPathIsTheAbsolutePathOfAnExistingFile) {
    TempDir dir;
    WriteText(dir / "help page.html", "<html></html>");
    // The "./" is dropped while the blank in the name stays as it is.
    EXPECT_EQ(vostrel::GetShortPath(dir / "./help page.html"), dir / "help page.html");
    EXPECT_EQ(vostrel::GetShortPath(dir / "missing.html"), "");
    EXPECT_EQ(vostrel::GetShortPath(""), "");
}

}  // namespace
