#!/usr/bin/env bash
# Writes the golden frames' reference hashes (tests/game/shell/golden_frames.txt) anew from the game as it
# draws now, after a change to the art that is meant. PYL_BUILD_DIR chooses the build folder (default build),
# which must be a normal build that makes the media packs.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${PYL_BUILD_DIR:-build}"
cmake --build "$build" --target vostrel_shell_tests
VOSTREL_UPDATE_GOLDEN=1 "$build/tests/game/shell/vostrel_shell_tests" --gtest_filter='GoldenFrames.*'
git diff --stat -- tests/game/shell/golden_frames.txt
