// The keyboard: pressed, pressed-once and auto-repeat keys, key names, scanning and waiting.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Key {
public:
};

}  // namespace pyl
