// The input script file of headless runs: a text of one frame per line, read into frames for the
// process's input script (ScriptInput::QueueFrame). With PYL_INPUT_SCRIPT=FILE set, the script backend
// queues the frames of FILE when a program first uses the script, and again at each ReadInputScriptSetting.
//
// Format: "#" starts a comment; blank lines are skipped. Every other line is one frame: actions separated
// by ";", or "-" for a frame without any. "wait N" stands for N frames without actions. Actions:
//   press KEY / release KEY       KEY: a key name, any letter case: Escape (or Esc), Enter, Space, A to Z,
//                                 0 to 9 (the digit keys), F1 to F15, Up, Down, Left, Right, PadEnter,
//                                 LeftShift, ... (the names of key_codes.h without "kKey")
//   move DX DY                    relative mouse movement
//   wheel DZ                      wheel counts (120 per notch)
//   button-down N / button-up N   mouse button 1 to 4
//   focus 0|1                     the window loses or gains the input focus
//
// Limits, far above any real script (a few hundred lines): a file longer than 16 MiB (kMaxScriptFileBytes)
// or one that makes more than a day of frames at 60 a second (kMaxScriptFrames, "wait" lines included) is
// refused with an error and no frames; the reader stops at the cap instead of reading or storing on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pylplatform/export.h"
#include "pylplatform/input/input_script.h"

namespace plat {

// The longest script: a day at 60 frames a second, and a bound on what a file can make the reader store.
inline constexpr std::size_t kMaxScriptFrames = 60U * 60U * 60U * 24U;
// The longest script file, 16 MiB: room for a day of one-line frames ("-" lines), and a bound on what
// the reader takes in before it parses anything.
inline constexpr std::int64_t kMaxScriptFileBytes = std::int64_t{16} << 20;

struct PLAT_API InputScriptText {
    std::vector<std::vector<ScriptAction>> Frames;
    std::string Error;  // "" when the whole text read; otherwise the first bad line and no frames
};

// The key code of a key name of the format, or -1.
PLAT_API int KeyCodeByName(std::string_view name);
PLAT_API InputScriptText ParseInputScript(std::string_view text);
// The frames of a script file; an unreadable file gives an error and no frames.
PLAT_API InputScriptText ReadInputScriptFile(const std::string& path);
// Reads PYL_INPUT_SCRIPT again: when it names a file, the process's script is reset (keys, buttons, pads,
// failures and queued frames) and the file's frames queued; when it is unset or empty, the script is left
// as the program made it. An engine calls it at each session start, so that every session begins afresh.
PLAT_API void ReadInputScriptSetting();

}  // namespace plat
