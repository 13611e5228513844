// Music state in the engine context: the current music stream and auto-play.
#pragma once

namespace pyl {

struct MusicState {};

}  // namespace pyl
