// The system mouse cursor's display count: the cursor is shown while the count is 0 or above. Programs
// step the count up or down; the window shows or hides the cursor by it.
#pragma once

#include "pylplatform/export.h"

namespace plat {

// Raises (show) or lowers (hide) the display count by one and returns the new count.
PLAT_API int StepCursorCount(bool show);
// True while the display count is 0 or above (the count starts at 0).
PLAT_API bool SystemCursorVisible();

}  // namespace plat
