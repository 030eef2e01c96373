#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures (once) and builds the whole tree into DIR.
# SPYGLASS_JOBS limits the parallel compile jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
[ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$dir" -j "${SPYGLASS_JOBS:-$(nproc)}"
