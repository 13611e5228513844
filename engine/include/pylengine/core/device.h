// Display settings chosen before the device opens, and the machine's adapters and display modes.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Device {
public:
};

}  // namespace pyl
