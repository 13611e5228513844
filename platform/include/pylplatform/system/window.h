// The game window moved to the window layer (pylplatform/window/window.h), which sits on gfx and input. This
// header keeps the old include path building until its users include the new one; new code includes that.
#pragma once

#include "pylplatform/window/window.h"  // IWYU pragma: export
