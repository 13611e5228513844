// The game's two cipher key letters: the first enciphers the high-score file, both register the packs.
#pragma once

#include <string>

namespace vostrel {

struct KeyLetters {
    std::string First;   // one letter "A" to "Z"
    std::string Second;  // one letter "A" to "Z"
};

// The letters the build was configured with (the VOSTREL_KEY_LETTERS setting).
KeyLetters GameKeyLetters();

}  // namespace vostrel
