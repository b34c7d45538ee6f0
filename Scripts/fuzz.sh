#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded number of inputs (and at most
# 300 s), starting from its seed corpus when the tree has one (<folder>/Fuzz/Corpus/<target>).
# Usage: Scripts/fuzz.sh [runs per target, default 200000]
set -euo pipefail
cd "$(dirname "$0")/.."
WISPEN_FUZZ=1 bash Scripts/install-deps.sh
runs=${1:-200000}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DWISPEN_FUZZ=ON -DWISPEN_TESTS=OFF -DWISPEN_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target all
mapfile -t targets < <(find build-fuzz -type f -executable -name '*Fuzz' | sort)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
for t in "${targets[@]}"; do
  echo "== $(basename "$t") ($runs runs) =="
  corpus=$(mktemp -d)
  seeds=$(find Engine Platform Plugins Programs Source -type d -path "*/Fuzz/Corpus/$(basename "$t")" 2>/dev/null | head -n1 || true)
  "$t" -runs="$runs" -max_len=4096 -max_total_time=300 "$corpus" ${seeds:+"$seeds"} 2>&1 | tail -n 2
  rm -rf "$corpus"
done
