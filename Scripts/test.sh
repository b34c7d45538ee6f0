#!/usr/bin/env bash
# Builds and runs every test twice: a normal build and an ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash Scripts/install-deps.sh
jobs=$(nproc)

run_build() { # <dir> <cmake args...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== normal build =="
run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (ASan + UBSan) =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DWISPEN_SANITIZE=ON -DWISPEN_BENCHMARKS=OFF
