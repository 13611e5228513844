#!/usr/bin/env bash
# Installs what is missing, builds the game with its media and packs, and starts it. Arguments are passed
# to the game (for example ~L for the session log). PYL_BUILD_DIR chooses the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${PYL_BUILD_DIR:-build}"
scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
exec "$build/game/vostrel" "$@"
