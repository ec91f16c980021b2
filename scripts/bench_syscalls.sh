#!/usr/bin/env bash
# Counts the system calls each store makes in each workload of the storage benchmark:
# bench_syscalls.sh [records] [directory for the files]. Needs strace (a measurement tool,
# not part of the build or the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v strace >/dev/null || { echo "bench_syscalls.sh needs strace (apt-get install strace)" >&2; exit 1; }
scripts/deps.sh
scripts/build.sh build-bench -DKL_BENCH=ON -DKL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for store in ours sqlite; do
  strace -f -qq -o "$work/trace" build-bench/bin/kl_bench "--$store" "$@" >"$work/out"
  echo "$store:"
  # The program names each workload on standard output as it starts; every call between
  # two names belongs to the first.
  awk -v out="$work/out" '
    BEGIN {
      while ((getline line < out) > 0)
        if (line ~ /^records /) { sub(/^records /, "", line); n = index(line, ": "); records[substr(line, 1, n - 1)] = substr(line, n + 2) + 0 }
    }
    /write\(1, "workload / {
      match($0, /"workload [^"\\]*/); w = substr($0, RSTART + 10, RLENGTH - 10)
      if (w != "end") order[++ws] = w
      next
    }
    w != "" && w != "end" {
      call = $2; sub(/\(.*/, "", call)
      count[w, call]++; total[w]++; kinds[call] = 1
    }
    END {
      printf "  %-24s %9s %10s   %s\n", "workload", "records", "calls/rec", "by kind (calls per record)"
      for (i = 1; i <= ws; i++) {
        w = order[i]; r = records[w] > 0 ? records[w] : 1; line = ""
        for (c in kinds) if (count[w, c] / r >= 0.0005) line = line sprintf("  %s %.3f", c, count[w, c] / r)
        printf "  %-24s %9d %10.3f  %s\n", w, records[w], total[w] / r, line
      }
    }' "$work/trace"
done
