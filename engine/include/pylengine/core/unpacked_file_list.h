// The files written by the last pak unpack, deleted again at shut-down.
#pragma once

namespace pyl {

struct UnpackedFileList {};

}  // namespace pyl
