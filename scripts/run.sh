#!/usr/bin/env bash
# Builds the system and starts it in the sample directory build/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
cd build/demo
exec ./KL "$@"
