#!/usr/bin/env bash
# Builds the game and plays it on its embedded default level (offline, against the battle AI).
set -euo pipefail
cd "$(dirname "$0")/.."
bash Scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Wispen
exec build/Programs/Wispen/Wispen "$@"
