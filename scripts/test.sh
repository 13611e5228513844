#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fixed run of each fuzz target. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

jobs=$(nproc)
export PYL_HEADLESS=1
export CTEST_OUTPUT_ON_FAILURE=1

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPYL_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build-asan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPYL_WERROR=ON -DPYL_SANITIZE=ON -DPYL_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPYL_WERROR=ON \
    -DPYL_FUZZ=ON -DPYL_BUILD_TESTS=OFF -DPYL_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$jobs"
fuzz_runs=${PYL_FUZZ_RUNS:-20000}
shopt -s nullglob
for target in build-fuzz/fuzz/*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    # libFuzzer writes new inputs into its first corpus folder: give it a scratch copy of the seeds.
    scratch=$(mktemp -d)
    [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$scratch/"
    echo "-- $name ($fuzz_runs runs)"
    if ! "$target" -runs="$fuzz_runs" -seed=1 -max_len=65536 -rss_limit_mb=2048 "$scratch" 2>"$scratch.log"; then
        tail -n 60 "$scratch.log"
        rm -rf "$scratch" "$scratch.log"
        exit 1
    fi
    rm -rf "$scratch" "$scratch.log"
done

echo "All tests passed."
