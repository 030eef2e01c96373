#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer targets with clang (build-fuzz) and runs the
# dependency file fuzzer for SECONDS (default 60). Fails on any crash, leak or hang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ -f build-fuzz/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPYGLASS_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "${FUZZ_JOBS:-6}" --target fuzz_dependency_file fuzz_seeds
corpus=build-fuzz/fuzz_corpus/dependency_file
mkdir -p "$corpus"
build-fuzz/tools/fuzz_seeds "$corpus"
build-fuzz/tools/fuzz_dependency_file -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=1024 "$corpus"
