// The help page the game opens in the browser: the hand-written HTML of the game's media/help folder and
// the pictures it shows, drawn from the game's own tiles, sprites and first sector map.
#pragma once

#include <string>
#include <vector>

#include "media.h"

namespace vostrel_media {

// The file names of the help page's pictures (PNG), as the page refers to them.
inline constexpr std::string_view kHelpSector = "help_sector";
inline constexpr std::string_view kHelpCraft = "help_craft";
inline constexpr std::string_view kHelpGems = "help_gems";
inline constexpr std::string_view kHelpShots = "help_shots";

// Copies every file of `gameSource`/media/help into `outputFolder` and draws the pictures there. False,
// after the reason on stderr, on a file that cannot be read or written.
bool WriteHelpPage(const std::string& gameSource, const std::string& outputFolder,
                   const std::vector<NamedPicture>& pictures);

}  // namespace vostrel_media
