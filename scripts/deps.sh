#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Only missing packages are installed,
# so a second run finishes at once. Works as root or through sudo.
set -euo pipefail

packages=(
    # toolchain
    cmake ninja-build g++ clang libclang-rt-14-dev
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
    # text in system fonts
    libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation
)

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
