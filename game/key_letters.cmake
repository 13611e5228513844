# The game's two cipher key letters (the high-score file and the five packs are enciphered with them). One
# setting, read by the game's library and by the media build, so the letters live nowhere else.
set(VOSTREL_KEY_LETTERS "QK" CACHE STRING "The game's two cipher key letters, each A to Z")
if(NOT VOSTREL_KEY_LETTERS MATCHES "^[A-Z][A-Z]$")
    message(FATAL_ERROR "VOSTREL_KEY_LETTERS must be two letters A to Z, not '${VOSTREL_KEY_LETTERS}'")
endif()
