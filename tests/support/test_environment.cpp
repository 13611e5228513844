// Every test program runs headless, however it is started (ctest, a debugger, the shell): the window,
// input and audio layers read PYL_HEADLESS when they open. A value set by the caller is kept.
#include <cstdlib>

namespace {

const bool kHeadless = [] {
    setenv("PYL_HEADLESS", "1", 0);
    return true;
}();

}  // namespace
