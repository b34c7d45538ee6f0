#!/usr/bin/env bash
# Two game processes play one match against each other through a local realtime server.
# Usage: OnlineMatch.sh <RealtimeServer> <Wispen>
set -euo pipefail
server=$1
game=$2
dir=$(mktemp -d)
spid=
cleanup() {
  [ -n "$spid" ] && kill "$spid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

"$server" --port 0 >"$dir/server.log" 2>&1 &
spid=$!
endpoint=
for _ in $(seq 200); do
  endpoint=$(grep -o 'listening on [0-9.]*:[0-9]*' "$dir/server.log" | awk '{print $3}' || true)
  [ -n "$endpoint" ] && break
  sleep 0.05
done
[ -n "$endpoint" ] || { echo "the server did not start"; cat "$dir/server.log"; exit 1; }

play() { timeout 120 "$game" -headless -autoplay -online -server="$endpoint" -frames=50000000 >"$dir/$1.log" 2>&1; }
# The second player starts once the first waits in its room, so that both meet there.
play a &
pid_a=$!
for _ in $(seq 200); do
  grep -q 'Waiting for an opponent' "$dir/a.log" 2>/dev/null && break
  sleep 0.05
done
play b &
pid_b=$!
wait "$pid_a" || { echo "first game failed"; tail -20 "$dir/a.log"; exit 1; }
wait "$pid_b" || { echo "second game failed"; tail -20 "$dir/b.log"; exit 1; }

a=$(grep -o 'You \(win\|lose\)' "$dir/a.log" || true)
b=$(grep -o 'You \(win\|lose\)' "$dir/b.log" || true)
echo "first: ${a:-no result}; second: ${b:-no result}"
if [ -z "$a" ] || [ -z "$b" ] || [ "$a" = "$b" ]; then
  tail -30 "$dir/a.log"
  tail -30 "$dir/b.log"
  exit 1
fi
