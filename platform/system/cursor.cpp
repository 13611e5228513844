// The process-wide display count of the system mouse cursor.
#include "pylplatform/system/cursor.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<int> cursorCount{0};
}  // namespace

int StepCursorCount(bool show) {
    return show ? ++cursorCount : --cursorCount;
}

bool SystemCursorVisible() {
    return cursorCount.load() >= 0;
}

}  // namespace plat
