#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the libFuzzer targets with clang (build-fuzz) and runs
# each named target (default: all) for SECONDS (default 60), at most FUZZ_JOBS at once.
# Each target keeps its corpus in build-fuzz/fuzz_corpus/<target> and its log in
# build-fuzz/fuzz_logs/<target>.log. Prints runs, coverage and corpus per target; fails on
# any crash, leak, time-out or allocation past the limit.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
all=(dependency_file tables json_records bundle_assets pictures clips markup)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all[@]}"); fi
jobs=${FUZZ_JOBS:-6}

[ -f build-fuzz/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPYGLASS_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_seeds "${targets[@]/#/fuzz_}"
rm -rf build-fuzz/fuzz_seeds
build-fuzz/tools/fuzz_seeds build-fuzz/fuzz_seeds .
mkdir -p build-fuzz/fuzz_logs
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tools/fuzz_ubsan.supp

# Inputs up to 64 KB (a few entries of a bundle); pictures may legitimately need a few
# hundred megabytes for a large picture, so their limit is higher.
run() {
  local target=$1 rss=1024
  [ "$target" = pictures ] && rss=2560
  local corpus=build-fuzz/fuzz_corpus/$target seeds=build-fuzz/fuzz_seeds/$target
  mkdir -p "$corpus" "$seeds"
  build-fuzz/tools/fuzz_"$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb="$rss" -print_final_stats=1 -artifact_prefix=build-fuzz/fuzz_logs/"$target"- \
    "$corpus" "$seeds" >build-fuzz/fuzz_logs/"$target".log 2>&1
  echo $? >build-fuzz/fuzz_logs/"$target".status
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  rm -f build-fuzz/fuzz_logs/"$target".status
  (set +e; run "$target") &
done
wait
failed=0
for target in "${targets[@]}"; do
  log=build-fuzz/fuzz_logs/$target.log
  if [ "$(cat build-fuzz/fuzz_logs/"$target".status 2>/dev/null)" = 0 ]; then
    status=clean
  else
    status=FAILED
    failed=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'DONE *cov: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  corpus=$(grep -o 'DONE.*corp: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  echo "fuzz $target: $status, ${runs:-?} runs, coverage ${cov:-?}, corpus ${corpus:-?}"
  [ "$status" = clean ] || tail -40 "$log"
done
exit "$failed"
