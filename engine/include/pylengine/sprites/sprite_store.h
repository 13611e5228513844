// The sprite store of the engine context: sprite records and their tables.
#pragma once

namespace pyl {

struct SpriteStore {};

}  // namespace pyl
