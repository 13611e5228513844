// Scenery state in the engine context: starfields, tilers, texture effects and backdrops.
#pragma once

namespace pyl {

struct SceneryState {};

// The scenery part of the engine context.
struct SceneryContext {
    // The calling thread's part.
    static SceneryContext& Current();

    SceneryState Scenery;
};

}  // namespace pyl
