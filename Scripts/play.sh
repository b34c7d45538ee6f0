#!/usr/bin/env bash
# Builds the game and the local realtime server, then plays the game on its embedded default
# level (offline against the battle AI; see the README for online play).
set -euo pipefail
cd "$(dirname "$0")/.."
bash Scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Wispen RealtimeServer
exec build/Programs/Wispen/Wispen "$@"
