#!/usr/bin/env bash
# Builds and runs the storage benchmark: bench.sh [records] [directory for the files].
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build-bench -DKL_BENCH=ON -DKL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
build-bench/bin/kl_bench "$@"
build-bench/bin/kl_import_bench
