#!/usr/bin/env bash
# Whole autoplay matches between two game processes each, through a local realtime server per
# match, all at once: every command of an honest opponent passes the rules' check. Each match ends
# with one winner and one loser, both exit 0, and no log holds a refused command.
# Every wait is bounded; every process started here is ended by its id.
# Usage: HonestOnlineMatches.sh <RealtimeServer> <Wispen> [matches]
set -uo pipefail
server=$1
game=$2
matches=${3:-3}
dir=$(mktemp -d)
pids=()
spids=()

cleanup() {
  for p in "${pids[@]}" "${spids[@]}"; do kill -9 "$p" 2>/dev/null; done
  for p in "${pids[@]}" "${spids[@]}"; do { wait "$p"; } 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  for f in "$dir"/*.log; do
    [ -f "$f" ] || continue
    echo "== $f"
    grep -v 'BP_Square\|lobby stats\|name="' "$f" | tail -n 25
  done
  exit 1
}
# wait_for FILE TEXT: until FILE holds TEXT, for at most 10 s.
wait_for() {
  for _ in $(seq 400); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.025
  done
  return 1
}

for m in $(seq "$matches"); do
  "$server" --port 0 --stats-interval-ms 200 >"$dir/server$m.log" 2>&1 &
  spids+=($!)
  wait_for "$dir/server$m.log" 'listening on' || fail "server $m did not start"
  endpoint=$(grep -o 'listening on [0-9.]*:[0-9]*' "$dir/server$m.log" | awk '{print $3}')
  # The second player starts once the first waits in its room, so that both meet there.
  timeout 120 "$game" -headless -autoplay -online -server="$endpoint" -frames=50000000 >"$dir/m$m-a.log" 2>&1 &
  pids+=($!)
  wait_for "$dir/m$m-a.log" 'Waiting for an opponent' || fail "match $m: the first player did not wait"
  timeout 120 "$game" -headless -autoplay -online -server="$endpoint" -frames=50000000 >"$dir/m$m-b.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { echo "game $i ended with code $?"; status=1; }
done
[ "$status" -eq 0 ] || fail "a game did not end with code 0"
for m in $(seq "$matches"); do
  a=$(grep -o 'You \(win\|lose\)' "$dir/m$m-a.log" | head -n 1)
  b=$(grep -o 'You \(win\|lose\)' "$dir/m$m-b.log" | head -n 1)
  echo "match $m: ${a:-no result} / ${b:-no result}"
  { [ -n "$a" ] && [ -n "$b" ] && [ "$a" != "$b" ]; } || fail "match $m has no single winner"
done
if grep -l 'Refused \|rules do not allow' "$dir"/m*.log; then
  fail "an honest command was refused"
fi
echo "$matches matches, no command refused"
