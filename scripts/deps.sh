#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Only missing packages are installed,
# so a second run finishes at once. Works as root or through sudo. PYL_SKIP_DEPS=1 skips it; on a system
# without apt-get and dpkg-query it lists what is needed and leaves finding them to CMake.
set -euo pipefail

packages=(
    # toolchain, linker, checks
    cmake ninja-build g++ clang libclang-rt-14-dev lld clang-format python3
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # benchmark-only comparison library
    libpixman-1-dev
    # libraries
    pkg-config zlib1g-dev
    # window, input devices and audio output
    libsdl2-dev
    # audio: sound files and music streams, audio output
    libsndfile1-dev
    # image files: PNG and JPEG
    libpng-dev libjpeg-dev
    libcairo2-dev  # drawing the game's media (tools/vostrel-media)
    libinih-dev  # the settings store's INI reader
    libimgui-dev  # the game's start-up options window
    # video files: demuxing, decoding, scaling and resampling
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
    # text in system fonts
    libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation
)

if [ "${PYL_SKIP_DEPS:-0}" = "1" ]; then
    exit 0
fi
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "deps.sh: no apt-get here; install the equivalents of these Debian packages yourself:"
    printf '  %s\n' "${packages[@]}"
    echo "deps.sh: going on; CMake reports whatever it cannot find."
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
