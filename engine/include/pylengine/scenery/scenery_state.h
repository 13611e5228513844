// Scenery state in the engine context: starfields, tilers, texture effects and backdrops.
#pragma once

namespace pyl {

struct SceneryState {};

}  // namespace pyl
