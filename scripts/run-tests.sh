#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build,
# and a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=${SPYGLASS_JOBS:-$(nproc)}
bash scripts/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")
# A short libFuzzer run of every reader of outside input, a few seconds each, side by side
# (scripts/fuzz.sh 600 for ten minutes each).
FUZZ_JOBS=${FUZZ_JOBS:-$jobs} bash scripts/fuzz.sh 8
bash scripts/build.sh build-asan -DSPYGLASS_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs")
