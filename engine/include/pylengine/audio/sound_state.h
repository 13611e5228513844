// Sound state in the engine context: the sound-effect slots and the duplicate-buffer pool.
#pragma once

namespace pyl {

struct SoundState {};

}  // namespace pyl
