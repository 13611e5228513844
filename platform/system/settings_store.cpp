// The settings store: the INI file under the XDG config folder, read with inih and written through
// PendingFile; the XDG base folders; moving a damaged file aside under a dated name.
#include "pylplatform/system/settings_store.h"

#include <fcntl.h>
#include <ini.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "pylplatform/system/clock.h"
#include "pylplatform/system/files.h"

namespace plat {

namespace {

// A settings file larger than this is not one the store wrote.
constexpr std::int64_t kMaxFileBytes = 1 << 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Bytes are compared as unsigned, so UTF-8 bytes from 0x80 up pass; as a signed char they would be
// negative and count as control characters. Line breaks, tabs and NUL are all refused, so one
// value can't spill into a second line.
bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// inih trims blanks around names and values, so text with a blank at either end would read back
// changed. Empty text passes, which lets a value be empty.
bool BlankEdged(std::string_view text) {
    return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
}

// inih takes ";" after a blank as the start of a comment.
bool HasInlineComment(std::string_view text) {
    // Starts at 1 because each semicolon is judged by the character before it: "a;b" passes, "a
    // ;b" does not.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == ';' && IsBlank(text[i - 1])) return true;
    }
    return false;
}

bool ValidSection(std::string_view name) {
    return !name.empty() && !BlankEdged(name) && !HasControl(name) &&
           name.find_first_of("];") == std::string_view::npos;
}

// The first "=" or ":" ends a key in inih, and a leading "#" or "[" would turn the line into a
// comment or a section header.
bool ValidKey(std::string_view key) {
    return !key.empty() && !BlankEdged(key) && !HasControl(key) && key.find_first_of("=:;") == std::string_view::npos &&
           key.front() != '#' && key.front() != '[';
}

// The 1 counts the "=" that ToText puts between key and value, so the limit holds for the whole
// written line. A value may itself contain "=", since the first one on the line does the
// splitting.
bool ValidValue(std::string_view key, std::string_view value) {
    return !BlankEdged(value) && !HasControl(value) && !HasInlineComment(value) &&
           key.size() + 1 + value.size() <= SettingsStore::kMaxLineLength;
}

// Lines inih would read other than the store writes them: overlong lines (split by the reader) and indented
// lines with content (taken as continuations of the value before).
bool HasForeignLine(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t length = end - start;
        // The "\r" of a CRLF ending is not content: in "a=1\r\n" end is 4 and length drops from 4
        // to 3.
        if (length > 0 && text[end - 1] == '\r') --length;
        if (length > SettingsStore::kMaxLineLength) return true;
        const std::string_view line = text.substr(start, length);
        if (!line.empty() && IsBlank(line.front())) {
            const auto content = line.find_first_not_of(" \t");
            if (content != std::string_view::npos && line[content] != ';' && line[content] != '#') return true;
        }
        start = end + 1;
    }
    return false;
}

// Returns an empty string when neither HOME nor the user database gives a folder; a relative HOME
// is passed over.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "";
}

struct ParseTarget {
    SettingsStore* store;
    bool valid = true;
};

int OnValue(void* user, const char* section, const char* name, const char* value) {
    auto* target = static_cast<ParseTarget*>(user);
    // Only what the store could write back counts as a value; anything else marks the file as damaged.
    if (!target->store->Set(section, name, value)) target->valid = false;
    // inih takes 0 as an error, so a refused value is recorded in the target instead, and Parse
    // checks that flag once the whole text is read. Keys ahead of any section header arrive with
    // an empty section name, which Set refuses.
    return 1;
}

}  // namespace

// With XDG_DATA_HOME unset and HOME at /home/user, Data gives /home/user/.local/share. The result
// is empty when no home folder is known.
std::string XdgBaseFolder(XdgFolder which) {
    const char* variable = "XDG_CONFIG_HOME";
    const char* fallback = "/.config";
    switch (which) {
        case XdgFolder::Config:
            break;
        case XdgFolder::Data:
            variable = "XDG_DATA_HOME", fallback = "/.local/share";
            break;
        case XdgFolder::State:
            variable = "XDG_STATE_HOME", fallback = "/.local/state";
            break;
        case XdgFolder::Cache:
            variable = "XDG_CACHE_HOME", fallback = "/.cache";
            break;
    }
    // A relative value is to be ignored, as if it were not set.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + fallback;
}

// Renames the file within its own folder and returns the new path, or an empty string when nothing
// was moved.
std::string MoveFileAside(const std::string& path) {
    const std::string native = NativePath(path);
    if (!IsRegularFile(native)) return "";
    const std::string folder = FolderOf(native);
    const std::string name = NameOf(native);
    const auto dot = name.find_last_of('.');
    // Only the last dot splits off an extension, and a leading dot does not count: "a.b.ini" gives
    // "a.b" and ".ini", while ".settings" is all stem.
    const std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
    const std::string ext = (dot == std::string::npos || dot == 0) ? std::string() : name.substr(dot);
    const std::string base = (folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/")) + stem +
                             "_damaged_" + FormatDateTime(LocalNow(), "YYYYMMDDHHNNSS");
    // The first try uses the plain stamped name; later ones add _2 up to _99 before the extension,
    // for files moved aside within the same second.
    for (int attempt = 1; attempt < 100; ++attempt) {
        std::string aside = base;
        if (attempt > 1) aside.append(1, '_').append(std::to_string(attempt));
        aside += ext;
        // The kernel checks for an existing target and renames in one step, so an earlier damaged
        // file is never overwritten here.
        if (::renameat2(AT_FDCWD, native.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return "";
        // A file system without the no-replace rename: look first, then rename.
        if (IsRegularFile(aside) || IsFolder(aside)) continue;
        return ::rename(native.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return "";
}

SettingsStore::SettingsStore(std::string filePath) : filePath_(NativePath(filePath)) {}

// Replaces everything held in memory. Missing and Damaged leave unreadable_ false, so a later Save
// may write a new file; Unreadable makes Save refuse, which protects contents that were never
// seen.
SettingsLoad SettingsStore::Load() {
    sections_.clear();
    asidePath_.clear();
    unreadable_ = false;
    if (!IsRegularFile(filePath_)) {
        if (::access(filePath_.c_str(), F_OK) != 0 && errno == ENOENT) return SettingsLoad::Missing;
        unreadable_ = true;  // a folder or something else in the file's place
        return SettingsLoad::Unreadable;
    }
    const File file = File::OpenRead(filePath_);
    const std::int64_t length = file.IsOpen() ? file.Length() : -1;
    if (length < 0) {
        unreadable_ = true;
        return SettingsLoad::Unreadable;
    }
    std::string text;
    // An oversized file is not read at all, yet counts as damaged rather than unreadable, so it is
    // moved aside below.
    bool readable = length <= kMaxFileBytes;
    if (readable) {
        text.resize(static_cast<std::size_t>(length));
        // An empty file needs no read and loads as a store without sections.
        readable = text.empty() || file.ReadExactlyAt(0, text.data(), text.size());
        if (!readable) {
            unreadable_ = true;
            return SettingsLoad::Unreadable;
        }
    }
    if (readable && Parse(text)) return SettingsLoad::Loaded;
    sections_.clear();
    asidePath_ = MoveFileAside(filePath_);
    return SettingsLoad::Damaged;
}

bool SettingsStore::Parse(std::string_view text) {
    sections_.clear();
    // inih reads up to the first NUL, splits overlong lines and joins indented ones: none of them is the store's.
    ParseTarget target{this};
    const bool plain = text.find('\0') == std::string_view::npos && !HasForeignLine(text);
    // The copy supplies the terminating NUL that a string_view does not promise. Tests run left to
    // right, so inih never sees text that failed the plain check, and target.valid is read only
    // after parsing.
    if (!plain || ::ini_parse_string(std::string(text).c_str(), OnValue, &target) != 0 || !target.valid) {
        sections_.clear();
        return false;
    }
    return true;
}

// Sections and keys come out in the order they were first set, with an empty line between
// sections. Comments in a loaded file are not kept, so saving drops them.
std::string SettingsStore::ToText() const {
    std::string text;
    for (const Section& section : sections_) {
        if (section.Values.empty()) continue;
        if (!text.empty()) text += '\n';
        text += '[' + section.Name + "]\n";
        for (const auto& [key, value] : section.Values) text += key + '=' + value + '\n';
    }
    return text;
}

// The folder must exist before the pending file is opened in it. Any failed step returns before
// Commit.
bool SettingsStore::Save() const {
    if (filePath_.empty() || unreadable_) return false;
    const std::string folder = FolderOf(filePath_);
    if (!folder.empty() && !MakeFolder(folder)) return false;
    PendingFile out(filePath_);
    if (!out.IsOpen()) return false;
    const std::string text = ToText();
    if (!out.Out().WriteAt(0, text.data(), text.size())) return false;
    return out.Commit();
}

// Names must match exactly. A stored empty value is returned as it is, not replaced by the
// fallback; Has tells the two cases apart.
std::string SettingsStore::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
    for (const Section& entry : sections_) {
        if (entry.Name != section) continue;
        for (const auto& [name, value] : entry.Values) {
            if (name == key) return value;
        }
    }
    return std::string(fallback);
}

bool SettingsStore::Has(std::string_view section, std::string_view key) const {
    for (const Section& entry : sections_) {
        if (entry.Name != section) continue;
        for (const auto& value : entry.Values) {
            if (value.first == key) return true;
        }
    }
    return false;
}

// Changes memory only; Save writes it out. All checks come before the first change, so a refused
// call leaves the store as it was.
bool SettingsStore::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!ValidSection(section) || !ValidKey(key) || !ValidValue(key, value)) return false;
    auto entry = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return s.Name == section; });
    // insert returns the position of the new section, so the code below serves old and new
    // sections alike.
    if (entry == sections_.end()) entry = sections_.insert(sections_.end(), Section{std::string(section), {}});
    for (auto& [name, stored] : entry->Values) {
        if (name == key) {
            // An existing key is overwritten in place and keeps its position in the file; when a
            // loaded file repeats a key, the last value wins.
            stored = value;
            return true;
        }
    }
    entry->Values.emplace_back(std::string(key), std::string(value));
    return true;
}

}  // namespace plat
