// Text drawn in system fonts, with alignment and shadow.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Text {
public:
};

}  // namespace pyl
