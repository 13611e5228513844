// Named sprite definitions.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class SpriteDefine {
public:
};

}  // namespace pyl
