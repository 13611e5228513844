// The score format the music tracks are written in, and its reader. A score is plain text, one statement
// a line ('#' starts a comment):
//
//   title Neon Horizon           the display title
//   tempo 120                    beats a minute; one step is a sixteenth note
//   loop yes                     yes: the track is made to repeat seamlessly
//   voice lead lead 0.6 -0.2     voice NAME INSTRUMENT GAIN PAN (gain 0 to 2, pan -1 left to 1 right)
//   pattern A 32                 pattern NAME STEPS; the voice lines below it belong to it
//     lead: c5:4 e5:2 - g5:8 .:4 a4/c5/e5:12
//     kick: x...x...X...x...x...x...x...x...
//   song intro A A*2 B           the patterns in playing order; NAME*N plays one N times
//
// A pitched voice's line is tokens: a note (c4, f#3, bb5; octave 0 to 8) or a chord of notes joined by '/',
// or '.' for a rest, each with an optional ':STEPS' length (default 1); '-' (or '-:N') lengthens the token
// before it. A drum voice's line is one character a step: 'x' a hit, 'X' an accented hit, '.' nothing.
// '|' and blanks are for the eye. Every voice line of a pattern must fill exactly the pattern's steps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vostrel_media {

enum class Instrument { Lead, Pluck, Bass, Pad, Arp, Bell, Kick, Snare, Hat, OpenHat, Clap, Crash, Tom };

bool IsDrum(Instrument instrument);

struct Voice {
    std::string name;
    Instrument instrument = Instrument::Lead;
    float gain = 1.0f;
    float pan = 0.0f;
};

// One note or chord (a drum hit has no pitch), placed in steps from its pattern's start.
struct ScoreNote {
    int voice = 0;
    int step = 0;
    int length = 1;
    std::vector<int> pitches;  // MIDI note numbers
    float velocity = 0.8f;
};

struct Pattern {
    std::string name;
    int steps = 0;
    std::vector<ScoreNote> notes;
};

struct Score {
    std::string title;
    double tempo = 0.0;
    bool loop = false;
    std::vector<Voice> voices;
    std::vector<Pattern> patterns;
    std::vector<int> song;  // indexes into patterns, in playing order

    double StepSeconds() const { return 15.0 / tempo; }
    int TotalSteps() const;
    double Seconds() const { return TotalSteps() * StepSeconds(); }
};

// The outcome of reading a score: on failure `error` says what is wrong and `line` where (1-based).
struct ScoreReadResult {
    bool ok = false;
    Score score;
    int line = 0;
    std::string error;
};

ScoreReadResult ReadScore(std::string_view text);

}  // namespace vostrel_media
