// Result numbers and failure reports of the audio layer. The numbers are the 32-bit result codes of the
// classic sound and media interfaces (0 success, negative failure), so the engine can log them as it
// always has; the description says in words what went wrong.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "pylplatform/export.h"

namespace plat {

inline constexpr std::int32_t kAudioOk = 0;
inline constexpr std::int32_t kAudioFail = static_cast<std::int32_t>(0x80004005U);          // unspecified
inline constexpr std::int32_t kAudioInvalidParam = static_cast<std::int32_t>(0x80070057U);  // bad argument
inline constexpr std::int32_t kAudioOutOfMemory = static_cast<std::int32_t>(0x8007000EU);
inline constexpr std::int32_t kAudioFileNotFound = static_cast<std::int32_t>(0x80070002U);
inline constexpr std::int32_t kAudioBadFormat = static_cast<std::int32_t>(0x88780064U);          // unusable wave
inline constexpr std::int32_t kAudioNoDriver = static_cast<std::int32_t>(0x88780078U);           // no output
inline constexpr std::int32_t kAudioUnsupportedStream = static_cast<std::int32_t>(0x80040265U);  // no decoder

struct PLAT_API AudioResult {
    std::int32_t number = kAudioOk;
    std::string description;

    bool Ok() const { return number >= 0; }
    static AudioResult Success() { return {}; }
    static AudioResult Failure(std::int32_t number, std::string description) {
        return {number, std::move(description)};
    }
};

}  // namespace plat
