#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 600), starting from the seed corpora in tests/fuzz/corpus/<target>.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# KL_FUZZ_JOBS=N runs N targets at once (default 1). KL_FUZZ_BUILD=DIR runs the targets of
# a build folder already made with -DKL_FUZZ_TARGETS=ON (the test command's sanitizer
# build) instead of building build-fuzz, whose libraries all carry fuzzer coverage. Inputs
# that crash, hang or leak are written to <build>/findings/<target>/; the script fails when
# there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
seconds=${1:-600}
shift || true
jobs=${KL_FUZZ_JOBS:-1}
build=${KL_FUZZ_BUILD:-}
if [ -z "$build" ]; then
  build=build-fuzz
  CC=clang CXX=clang++ scripts/build.sh build-fuzz -DKL_FUZZ=ON -DKL_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$t" | sed 's/^fuzz_//')"); done
fi

run() {
  local t=$1 corpus=$build/corpus/$1 findings=$build/findings/$1
  mkdir -p "$corpus" "$findings"
  [ -d "tests/fuzz/corpus/$t" ] && cp -n tests/fuzz/corpus/$t/* "$corpus"/ 2>/dev/null || true
  local status=0
  ASAN_OPTIONS=detect_leaks=1 "$build"/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" > "$build/fuzz_$t.log" 2>&1 || status=$?
  { echo "== fuzz $t for ${seconds}s =="; tail -n 12 "$build/fuzz_$t.log"; } 
  return $status
}

failed=0
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
