// Fuzzes the high-score file reader: the first byte picks the table size, the rest is the file text.
// Whether the text is accepted or refused, entries are replaced whole and in order (a refused text leaves
// a tail of untouched entries), and an accepted table written and read again gives itself back, its texts
// made safe for the file form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/engine_error.h"
#include "gui/gui_state.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// No line of the file can hold a line feed, so this entry is never one that was read.
const pyl::HighScoreEntry kUntouched{-12345, "\n", "\n", "\n"};

bool IsUntouched(const pyl::HighScoreEntry& e) {
    return e.Name == kUntouched.Name && e.Score == kUntouched.Score && e.DataString1 == kUntouched.DataString1 &&
           e.DataString2 == kUntouched.DataString2;
}

bool Read(const std::string& text, std::vector<pyl::HighScoreEntry>& entries) {
    try {
        pyl::ReadScoreFile(text, entries);
        return true;
    } catch (const pyl::EngineError&) {
        return false;
    }
}

std::string Safe(std::string text) {
    for (char& c : text) {
        if (c == '"') c = '\'';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t count = 1 + data[0] % 16;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<pyl::HighScoreEntry> entries(count, kUntouched);
    const bool accepted = Read(text, entries);
    bool tail = false;
    for (const pyl::HighScoreEntry& e : entries) {
        const bool untouched = IsUntouched(e);
        Check(!tail || untouched);  // replaced entries come first
        Check(untouched || e.Name.find('\n') == std::string::npos);
        tail = tail || untouched;
    }
    Check(!accepted || !tail);
    if (accepted) {
        std::vector<pyl::HighScoreEntry> again(count, kUntouched);
        Check(Read(pyl::WriteScoreFile(entries), again));
        for (std::size_t i = 0; i < count; ++i) {
            Check(again[i].Score == entries[i].Score);
            Check(again[i].Name == Safe(entries[i].Name));
            Check(again[i].DataString1 == Safe(entries[i].DataString1));
            Check(again[i].DataString2 == Safe(entries[i].DataString2));
        }
    }
    return 0;
}
