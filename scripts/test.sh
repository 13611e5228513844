#!/usr/bin/env bash
# Sets up, builds and runs every test: the layering and formatting checks, a normal build with its tests,
# then one clang build with AddressSanitizer and UndefinedBehaviorSanitizer that runs the tests again and a
# short fixed run of each fuzz target. Prints each stage's wall time at the end; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export PYL_HEADLESS=1
export CTEST_OUTPUT_ON_FAILURE=1

stage_names=()
stage_seconds=()
stage_start=0
begin_stage() {
    echo "== $1"
    stage_names+=("$1")
    stage_start=$(date +%s)
}
end_stage() {
    stage_seconds+=($(($(date +%s) - stage_start)))
}
print_times() {
    local total=0
    echo "== stage times"
    for i in "${!stage_seconds[@]}"; do
        printf '  %-12s %4d s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
        total=$((total + stage_seconds[i]))
    done
    printf '  %-12s %4d s\n' "total" "$total"
}
fuzz_scratch=""
finish() {
    print_times
    if [ -n "$fuzz_scratch" ]; then rm -rf "$fuzz_scratch"; fi
}
trap finish EXIT

begin_stage deps
scripts/deps.sh
end_stage

begin_stage checks
python3 scripts/check_layers.py
git ls-files -z '*.cpp' '*.h' '*.inc' | xargs -0 clang-format --dry-run --Werror
echo "Formatting: every file matches .clang-format."
end_stage

# Optimised as players get it, without debug information (which costs compile time CI does not need).
begin_stage build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DPYL_WERROR=ON
cmake --build build -j "$jobs"
end_stage

begin_stage test
ctest --test-dir build --output-on-failure -j "$jobs"
end_stage

# One instrumented build serves the sanitizer test run and the fuzzers: the libraries are compiled once. Its
# test programs run as four shards each rather than a process per test case: under the sanitizers a process's
# start-up and leak check cost more than most cases.
begin_stage build-san
# Line tables are all the sanitizer reports need to name file and line; full debug information would cost
# compile and link time.
# The media are made once, by the normal build: the game's end-to-end runs here play on its packs.
CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DPYL_WERROR=ON -DPYL_FUZZ=ON -DPYL_BUILD_BENCH=OFF -DPYL_TEST_SHARDS=4 \
    -DVOSTREL_SHARED_PACK_DIR="$PWD/build/game"
# Only what the tests and fuzz runs use: the tools, examples and media that no test runs are built (and
# checked) once, in the normal build.
cmake --build build-san -j "$jobs" --target pyl_test_programs
end_stage

begin_stage test-san
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-san --output-on-failure -j "$jobs"
end_stage

begin_stage fuzz
# Each target runs a fixed number of inputs from a fixed seed; the targets run side by side, one per core.
export PYL_FUZZ_RUNS=${PYL_FUZZ_RUNS:-20000}
# Their scratch files go to memory when the machine has a roomy tmpfs at /dev/shm: the pack fuzzer, which
# writes and unpacks archives for every input, runs twice as fast there (removed at exit).
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 524288 ]; then
    fuzz_scratch=$(mktemp -d /dev/shm/pyl-fuzz.XXXXXX)
    export TMPDIR="$fuzz_scratch"
fi
run_fuzz_target() {
    local target=$1 name scratch
    name=$(basename "$target")
    # libFuzzer writes new inputs into its first corpus folder: give it a scratch copy of the seeds.
    scratch=$(mktemp -d)
    [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$scratch/"
    if ! "$target" -runs="$PYL_FUZZ_RUNS" -seed=1 -max_len=65536 -rss_limit_mb=2048 "$scratch" 2>"$scratch.log"; then
        echo "-- $name FAILED"
        tail -n 60 "$scratch.log"
        rm -rf "$scratch" "$scratch.log"
        return 1
    fi
    echo "-- $name ($PYL_FUZZ_RUNS runs)"
    rm -rf "$scratch" "$scratch.log"
}
export -f run_fuzz_target
find build-san/fuzz -maxdepth 1 -type f -executable -print0 | sort -z |
    xargs -0 -r -n 1 -P "$jobs" bash -c 'run_fuzz_target "$1"' _
end_stage

echo "All tests passed."
