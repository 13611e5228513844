// The engine's own logo image and its splash. The image is a 256 x 256 baseline JPEG compiled into the
// library (drawn at build time by tools/pyl-logo): the logo fills the rectangle (0, 0, 256, 130) and a
// soft highlight spot the rectangle (10, 135, 60, 60). PylarnEngine::PylShowLogo and PylSaveLogo use it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pyl {

// The number of the logo among the library's embedded resources.
inline constexpr std::int16_t kLogoResourceId = 101;

// The JPEG bytes of the logo, as compiled into the library.
std::span<const std::uint8_t> LogoImageBytes();

// Writes the embedded resource `resourceId` unchanged to a new file `fileName` unless a file of that name
// exists already (it is then left untouched, not compared). Raises EngineError for an unknown resource or
// when the file cannot be written; a failed write leaves no file behind.
void WriteResourceToFile(std::int16_t resourceId, const std::string& fileName);

}  // namespace pyl
