// The fixed texts of the engine's map files (Map::SaveMap writes the map form, Map::SaveBufferAsMapFile the
// editor form, Map::LoadMap reads either), for a program that writes map files of its own. Both forms are
// text with CR LF line ends.
#pragma once

#include <string_view>

namespace pyl::map_file {

// The title lines of the map form and of the editor form.
inline constexpr std::string_view kMapTitle = "Pylarn Engine Map Data";
inline constexpr std::string_view kMapEngineTitle = "Pylarn 2D Game Engine";
inline constexpr std::string_view kEditorTitle = "Pylarn Engine Map Editor";
inline constexpr std::string_view kEditorEngineTitle = "Pylarn 2D+ Game Engine";
inline constexpr std::string_view kMakerAddress = "https://pylarn.example.org/";
// The map form's format line, after the version line.
inline constexpr std::string_view kFormatNumber = "1";
// The map form's reserved lines, written before its value rows and after them.
inline constexpr std::string_view kReservedLine = "Reserved String";
inline constexpr int kReservedLineCount = 10;
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace pyl::map_file
