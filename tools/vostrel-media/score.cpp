// The score reader: checks every statement and token and names the first fault with its line, so a typing
// slip in a score stops the build instead of playing a wrong note.
#include "score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace vostrel_media {

namespace {

// The instrument words a score may use, matched exactly and in lower case. A new instrument needs
// an entry here before a voice can name it.
constexpr std::pair<std::string_view, Instrument> kInstruments[] = {
    {"lead", Instrument::Lead},       {"pluck", Instrument::Pluck}, {"bass", Instrument::Bass},
    {"pad", Instrument::Pad},         {"arp", Instrument::Arp},     {"bell", Instrument::Bell},
    {"kick", Instrument::Kick},       {"snare", Instrument::Snare}, {"hat", Instrument::Hat},
    {"openhat", Instrument::OpenHat}, {"clap", Instrument::Clap},   {"crash", Instrument::Crash},
    {"tom", Instrument::Tom},
};

// The fault messages below spell this limit and the repeat limit out as numbers, so a change here
// has to be made there too.
constexpr int kMaxSteps = 1024;  // steps of one pattern
constexpr int kMaxRepeat = 64;   // NAME*N in the song
// 65536 steps for the whole song with repeats counted, tested once the pattern names are resolved.
constexpr int kMaxSongSteps = 1 << 16;

// Splits at blanks, tabs and carriage returns, so lines with Windows endings read the same. The
// words are views into the text and last only as long as it does; whatever the score keeps is
// copied into strings.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r') ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// The whole word must be the number: "16x", "+4", an empty word and a value too large for int all
// give nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    // std::from_chars for double is not in every standard library this builds with; strtod on a copy is.
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Trailing characters are refused, and so are "inf", "nan" and numbers that overflow to
    // infinity, so the range checks of the callers see finite values only.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "c4", "f#3", "bb5" to a MIDI note number.
std::optional<int> ParsePitch(std::string_view text) {
    // Semitones above C, indexed from 'a'. Octaves change at C, which is why a and b have the
    // highest values.
    constexpr int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') return std::nullopt;
    int pitch = kClasses[text[0] - 'a'];
    std::size_t at = 1;
    if (text[at] == '#') {
        ++pitch;
        // A 'b' in second place is a flat only if something follows it. In "bb5" the first b is
        // the note and the second the flat: 11 - 1 + 12 * 6 = 82.
        ++at;
    } else if (text[at] == 'b' && text.size() > 2) {
        --pitch;
        ++at;
    }
    // Exactly one octave digit must remain, 0 to 8, so results run from 11 for "cb0" to 120 for
    // "b#8".
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return std::nullopt;
    // The + 1 puts c4 at 0 + 12 * 5 = 60 and f#3 at 6 + 12 * 4 = 54.
    return pitch + 12 * (text[at] - '0' + 1);
}

// A comment starts with '#' at the start of a line or after a blank; a sharp ('f#3') is not one.
std::size_t CommentStart(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
    }
    return line.size();
}

// Reads one score in one pass, line by line, and resolves the song's pattern names after the last
// line. It serves a single text: Run moves the result out and the line count is not reset.
class Reader {
public:
    ScoreReadResult Run(std::string_view text) {
        std::size_t at = 0;
        // The test allows at == size so that an empty text or the end after a final newline still
        // counts as a line: "a\n" is two lines, the second empty. Reading stops after the line
        // with the first fault.
        while (at <= text.size() && result_.error.empty()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            ++line_;
            std::string_view content = text.substr(at, end - at);
            content = content.substr(0, CommentStart(content));
            Statement(content);
            at = end + 1;
        }
        if (result_.error.empty()) Finish();
        result_.ok = result_.error.empty();
        // A failed read hands back an empty score, so the caller cannot play the part read before
        // the fault.
        if (!result_.ok) result_.score = Score{};
        return std::move(result_);
    }

private:
    // Keeps the first fault and ignores later ones, so callers may go on and fail again. Without a
    // line number the fault is put on the line being read.
    void Fail(const std::string& message, int line = -1) {
        if (!result_.error.empty()) return;
        result_.error = message;
        result_.line = line < 0 ? line_ : line;
    }

    Score& score() { return result_.score; }

    void Statement(std::string_view content) {
        const std::vector<std::string_view> words = Words(content);
        if (words.empty()) return;
        const std::string_view head = words[0];
        // Tested before the keywords, so a voice may share its name with one: "title:" is a voice
        // line. The colon must end the first word; "lead:c4" without a blank is an unknown
        // statement.
        if (head.size() > 1 && head.back() == ':') return VoiceLine(head.substr(0, head.size() - 1), content);
        if (head == "title") {
            // The title runs from its first word to its last, with the blanks between them kept as
            // typed. Comments are already cut, so "title Track #1" gives "Track".
            const std::size_t start = content.find("title") + 5;
            const std::vector<std::string_view> rest = Words(content.substr(start));
            if (rest.empty()) return Fail("title needs a text");
            const std::size_t from = content.find(rest.front(), start);
            const std::size_t to = content.rfind(rest.back()) + rest.back().size();
            score().title = std::string(content.substr(from, to - from));
        } else if (head == "tempo") {
            const auto tempo = words.size() == 2 ? ParseNumber(words[1]) : std::nullopt;
            if (!tempo || *tempo < 30.0 || *tempo > 300.0) return Fail("tempo needs a number from 30 to 300");
            score().tempo = *tempo;
        } else if (head == "loop") {
            if (words.size() != 2 || (words[1] != "yes" && words[1] != "no")) return Fail("loop needs yes or no");
            score().loop = words[1] == "yes";
        } else if (head == "voice") {
            VoiceStatement(words);
        } else if (head == "pattern") {
            PatternStatement(words);
        } else if (head == "song") {
            SongStatement(words);
        } else {
            Fail("unknown statement '" + std::string(head) + "'");
        }
    }

    void VoiceStatement(const std::vector<std::string_view>& words) {
        if (words.size() != 5) return Fail("voice needs NAME INSTRUMENT GAIN PAN");
        if (FindVoice(words[1]) >= 0) return Fail("voice '" + std::string(words[1]) + "' is defined twice");
        // patternSeen_ gains an entry with each pattern, so it being non-empty means that one has
        // begun.
        if (!patternSeen_.empty()) return Fail("voices come before the first pattern");
        Voice voice;
        voice.name = words[1];
        // Looks the word up by comparing it with each table entry; the end of the table means an
        // unknown instrument.
        const auto known = std::find_if(std::begin(kInstruments), std::end(kInstruments),
                                        [&](const auto& entry) { return entry.first == words[2]; });
        if (known == std::end(kInstruments)) return Fail("unknown instrument '" + std::string(words[2]) + "'");
        voice.instrument = known->second;
        const auto gain = ParseNumber(words[3]);
        const auto pan = ParseNumber(words[4]);
        if (!gain || *gain < 0.0 || *gain > 2.0) return Fail("voice gain must be a number from 0 to 2");
        if (!pan || *pan < -1.0 || *pan > 1.0) return Fail("voice pan must be a number from -1 to 1");
        voice.gain = static_cast<float>(*gain);
        voice.pan = static_cast<float>(*pan);
        score().voices.push_back(std::move(voice));
    }

    void PatternStatement(const std::vector<std::string_view>& words) {
        if (words.size() != 3) return Fail("pattern needs NAME STEPS");
        if (FindPattern(words[1]) >= 0) return Fail("pattern '" + std::string(words[1]) + "' is defined twice");
        const auto steps = ParseInt(words[2]);
        if (!steps || *steps < 1 || *steps > kMaxSteps)
            return Fail("pattern steps must be a whole number from 1 to 1024");
        score().patterns.push_back(Pattern{std::string(words[1]), *steps, {}});
        // Grows in step with the patterns, so back() of both lists is the pattern that voice lines
        // now fill.
        patternSeen_.push_back({});
    }

    void SongStatement(const std::vector<std::string_view>& words) {
        if (!score().song.empty()) return Fail("the song is given twice");
        if (words.size() < 2) return Fail("song needs at least one pattern");
        songLine_ = line_;
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string_view name = words[i];
            int repeat = 1;
            // "A*4" splits into the name A and the count 4 and adds A four times; a name without a
            // star is played once.
            if (const std::size_t star = name.find('*'); star != std::string_view::npos) {
                const auto n = ParseInt(name.substr(star + 1));
                if (!n || *n < 1 || *n > kMaxRepeat) return Fail("a repeat must be *1 to *64");
                repeat = *n;
                name = name.substr(0, star);
            }
            // Patterns may follow the song line, so the names are resolved at the end.
            for (int r = 0; r < repeat; ++r) songNames_.emplace_back(name);
        }
    }

    // Fills the latest pattern with one voice. The line must cover that pattern's steps exactly,
    // rests included; a voice without a line simply adds no notes to it.
    void VoiceLine(std::string_view name, std::string_view content) {
        if (score().patterns.empty()) return Fail("a voice line must follow a pattern statement");
        const int voice = FindVoice(name);
        if (voice < 0) return Fail("unknown voice '" + std::string(name) + "'");
        std::vector<int>& seen = patternSeen_.back();
        if (std::find(seen.begin(), seen.end(), voice) != seen.end()) {
            return Fail("voice '" + std::string(name) + "' appears twice in the pattern");
        }
        seen.push_back(voice);
        Pattern& pattern = score().patterns.back();
        // Only the first colon, the one after the voice name, is the divider; those in the body,
        // as in "c4:2", give lengths.
        const std::string_view body = content.substr(content.find(':') + 1);
        const int steps = IsDrum(score().voices[static_cast<std::size_t>(voice)].instrument)
                              ? DrumLine(voice, body, pattern)
                              : PitchedLine(voice, body, pattern);
        // After a bad token the count covers only part of the line, so it is not compared with the
        // pattern.
        if (!result_.error.empty()) return;
        if (steps != pattern.steps) {
            Fail("voice '" + std::string(name) + "' fills " + std::to_string(steps) + " steps of pattern '" +
                 pattern.name + "', which has " + std::to_string(pattern.steps));
        }
    }

    // Reads character by character: blanks and bars take no step, every other sign takes one.
    // "x..X" gives hits at steps 0 and 3, the second louder, and returns 4. Hits carry no pitches.
    int DrumLine(int voice, std::string_view body, Pattern& pattern) {
        int step = 0;
        for (const char c : body) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '|') continue;
            if (c == 'x' || c == 'X') {
                pattern.notes.push_back({voice, step, 1, {}, c == 'X' ? 1.0f : 0.72f});
            } else if (c != '.') {
                Fail(std::string("a drum step must be x, X or ., not '") + c + "'");
                return step;
            }
            // Past the limit no pattern can match, so reading on would only pile up notes; the
            // caller then reports the mismatch.
            if (++step > kMaxSteps) break;
        }
        return step;
    }

    // Reads whole words, so a bar needs blanks around it, unlike in a drum line. "c4/e4:2 - . d4"
    // gives a chord at step 0 that lasts 3, a rest at step 3 and d4 at step 4, and returns 5.
    int PitchedLine(int voice, std::string_view body, Pattern& pattern) {
        int step = 0;
        // Points into pattern.notes, which may move its elements when it grows. It stays valid
        // because it is set anew right after each push_back.
        ScoreNote* last = nullptr;
        bool lastWasRest = false;
        for (std::string_view token : Words(body)) {
            if (token == "|") continue;
            int length = 1;
            if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
                const auto n = ParseInt(token.substr(colon + 1));
                if (!n || *n < 1 || *n > kMaxSteps) {
                    Fail("a length must be :1 to :1024 in '" + std::string(token) + "'");
                    return step;
                }
                length = *n;
                token = token.substr(0, colon);
            }
            if (token == "-") {
                // After a rest '-' is allowed and just lengthens the silence; it is a fault only
                // when nothing comes before it on the line.
                if (last == nullptr && !lastWasRest) {
                    Fail("'-' has no note before it to lengthen");
                    return step;
                }
                if (last != nullptr) last->length += length;
            } else if (token == ".") {
                last = nullptr;
                lastWasRest = true;
            } else {
                ScoreNote note{voice, step, length, {}, 0.8f};
                std::size_t at = 0;
                // Reads one pitch between slashes at a time. The <= makes an empty piece count, so
                // "c4/" and a bare ":4" are refused rather than passed over.
                while (at <= token.size()) {
                    const std::size_t slash = std::min(token.find('/', at), token.size());
                    const auto pitch = ParsePitch(token.substr(at, slash - at));
                    if (!pitch) {
                        Fail("'" + std::string(token) + "' is not a note, a chord, '.' or '-'");
                        return step;
                    }
                    note.pitches.push_back(*pitch);
                    at = slash + 1;
                }
                pattern.notes.push_back(std::move(note));
                last = &pattern.notes.back();
                lastWasRest = false;
            }
            // A '-' or a rest moves the position on as a note does, so the step of the next note
            // is the sum of all lengths before it.
            step += length;
            if (step > kMaxSteps) break;
        }
        return step;
    }

    // Runs only when every line was read without a fault. Missing statements are reported on the
    // last line, faults in the song on the song line.
    void Finish() {
        if (score().title.empty()) return Fail("the score has no title", line_);
        // The tempo statement accepts nothing below 30, so zero or less here means that none was
        // given.
        if (score().tempo <= 0.0) return Fail("the score has no tempo", line_);
        if (songNames_.empty()) return Fail("the score has no song line", line_);
        long total = 0;
        for (const std::string& name : songNames_) {
            const int index = FindPattern(name);
            if (index < 0) return Fail("the song names an unknown pattern '" + name + "'", songLine_);
            score().song.push_back(index);
            // Repeats count each time: with A of 16 steps and B of 32, "A*4 B" comes to 4 * 16 +
            // 32 = 96.
            total += score().patterns[static_cast<std::size_t>(index)].steps;
        }
        if (total > kMaxSongSteps) return Fail("the song is too long", songLine_);
    }

    // Gives the voice's index, which the notes store, or -1. Voices are only ever appended, so an
    // index stays right.
    int FindVoice(std::string_view name) const {
        const auto& voices = result_.score.voices;
        for (std::size_t i = 0; i < voices.size(); ++i) {
            if (voices[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
    int FindPattern(std::string_view name) const {
        const auto& patterns = result_.score.patterns;
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            if (patterns[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    ScoreReadResult result_;
    int line_ = 0;
    // Line of the song statement, kept because its names are checked only after the whole text is
    // read.
    int songLine_ = 0;
    std::vector<std::string> songNames_;
    std::vector<std::vector<int>> patternSeen_;  // voices given a line, per pattern
};

}  // namespace

// Rests on the order of the enum: Kick and whatever is declared after it are drums, so a new
// pitched instrument has to be declared before Kick.
bool IsDrum(Instrument instrument) {
    return instrument >= Instrument::Kick;
}

// Length of the song with repeats counted. The indexes must be valid, which Finish sees to for a
// score that was read; it also caps the sum at 65536, well within int.
int Score::TotalSteps() const {
    int total = 0;
    for (const int index : song) total += patterns[static_cast<std::size_t>(index)].steps;
    return total;
}

// A fresh Reader for each call, so nothing carries over from one score to the next.
ScoreReadResult ReadScore(std::string_view text) {
    return Reader().Run(text);
}

}  // namespace vostrel_media
