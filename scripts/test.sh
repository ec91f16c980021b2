#!/usr/bin/env bash
# Builds and runs every test: the normal build with g++, then the build with AddressSanitizer
# and UndefinedBehaviourSanitizer with clang, so that both compilers see every file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== Format check =="
scripts/format.sh --check

echo "== Build and test =="
scripts/build.sh build
ctest --test-dir build -L 'unit|screen|e2e' -j "$jobs" --output-on-failure

echo "== Build and test with sanitizers (clang) =="
CXX=clang++ scripts/build.sh build-asan -DKL_SANITIZE=ON -DKL_FUZZ_TARGETS=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -L 'unit|screen|e2e' -j "$jobs" --output-on-failure

echo "== Fuzz smoke run: every target for a few seconds, in the sanitizer build =="
KL_FUZZ_BUILD=build-asan KL_FUZZ_JOBS=$jobs scripts/fuzz.sh 4

echo "== All tests passed =="
