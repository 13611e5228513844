// The key letters come from the build setting VOSTREL_KEY_LETTERS (game/key_letters.cmake), the one place
// they are written, so the game and the media build always agree.
#include "shell/key_letters.h"

#include <string_view>

namespace vostrel {

namespace {

constexpr std::string_view kLetters = VOSTREL_KEY_LETTERS;
static_assert(kLetters.size() == 2 && kLetters[0] >= 'A' && kLetters[0] <= 'Z' && kLetters[1] >= 'A' &&
                  kLetters[1] <= 'Z',
              "VOSTREL_KEY_LETTERS must be two letters A to Z");

}  // namespace

KeyLetters GameKeyLetters() {
    return {std::string(kLetters.substr(0, 1)), std::string(kLetters.substr(1, 1))};
}

}  // namespace vostrel
