// The engine's version numbers, shown by PylarnEngine::PylVersion and written into map files.
#pragma once

namespace pyl {

constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 2;
constexpr int kVersionRevision = 9;

}  // namespace pyl
