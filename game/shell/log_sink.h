// Where the game's shell procedures write their log lines (the engine's session log in the program).
#pragma once

#include <functional>
#include <string_view>

namespace vostrel {

using LogSink = std::function<void(std::string_view)>;

}  // namespace vostrel
