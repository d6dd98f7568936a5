#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, ASan and UBSan) in build-fuzz/ and runs each in turn
# for SECONDS (default 60), seeded with the shipped levels and a real save. New inputs that
# widen coverage stay in build-fuzz/corpus/<target>; a crash or a broken check is written to
# build-fuzz/findings/<target>/ and ends the run with an error.
# Usage: [JOBS=N] scripts/fuzz.sh [SECONDS] [libFuzzer options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
"$root/scripts/setup.sh" build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTILEFOLD_FUZZ=ON -DTILEFOLD_TESTS=OFF -DTILEFOLD_BENCH=OFF \
  -DTILEFOLD_APP=OFF
cd "$root/build-fuzz"
seeds="$root/tests/fuzz/seeds"

# New inputs go to the first folder named, so the corpus comes before the seed folders.
run() {
  local target=$1
  shift
  mkdir -p "corpus/$target" "findings/$target"
  echo "== fuzz_$target for ${seconds}s"
  "./fuzz_$target" "corpus/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="findings/$target/" "$@"
}

run level_file -dict="$root/tests/fuzz/level.dict" -max_len=16384 "$@" \
  "$root/levels" "$root/tests/data/levels"
run save_file -max_len=4096 "$@" "$seeds/save"
run settings_file -max_len=4096 "$@" "$seeds/settings"
