#!/usr/bin/env bash
# Instructions per headless frame of a match in progress, counted by callgrind: the game runs
# headless with -autoplay for two frame counts, and the difference is divided by the frames
# between them, so start-up and shut-down cancel out.
# Usage: Scripts/bench-frame.sh [build dir]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
game=$build/Programs/Wispen/Wispen
[ -x "$game" ] || { echo "no game executable at $game (build the Wispen target)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (Scripts/install-deps.sh)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Frames well inside the match: it has begun by the first count and not ended by the second.
short=${FRAMES_SHORT:-600}
long=${FRAMES_LONG:-1200}
count() {
  timeout 600 valgrind --tool=callgrind --callgrind-out-file="$dir/out.$1" "$game" -headless -autoplay \
    -frames="$1" >"$dir/log.$1" 2>&1
  awk '/^summary:/ {print $2}' "$dir/out.$1"
}
a=$(count "$short")
b=$(count "$long")
if grep -q "You \(win\|lose\)" "$dir/log.$long"; then
  echo "the match ended within $long frames: lower FRAMES_LONG" >&2
  exit 1
fi
echo "FrameInstructions $(((b - a) / (long - short))) goal<=12000"
