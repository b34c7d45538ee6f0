#!/usr/bin/env bash
# Online runs of two game processes against a fresh local realtime server. Every wait is bounded;
# every process started here is ended by its id.
# Usage: OnlineClocks.sh <RealtimeServer> <Wispen> <case> [args]
#   shifted A B  a whole autoplay match in which the first player's clock reads A seconds ahead
#                and the second's B seconds (negative: behind): one wins, one loses, both exit 0
#   refused      the server takes application identifiers of at most 8 bytes: the game is told
#                the server's reason and exits with code 7
set -uo pipefail
server=$1
game=$2
case_name=$3
dir=$(mktemp -d)
spid=
pids=()

cleanup() {
  for p in "${pids[@]}" $spid; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  for f in "$dir"/*.log; do
    echo "== $f"
    grep -v 'BP_Square\|lobby stats\|name="' "$f" | tail -n 30
  done
  exit 1
}
now_ms() { date +%s%3N; }
# wait_for FILE TEXT SECONDS: polls the file for TEXT.
wait_for() {
  local deadline=$(($(now_ms) + $3 * 1000))
  until grep -q "$2" "$1" 2>/dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}
# start_server [options...]: a server on a free port; its address is in endpoint.
start_server() {
  "$server" --port 0 --stats-interval-ms 200 "$@" >"$dir/server.log" 2>&1 &
  spid=$!
  wait_for "$dir/server.log" 'listening on' 10 || fail "the server did not start"
  endpoint=$(grep -o 'listening on [0-9.]*:[0-9]*' "$dir/server.log" | awk '{print $3}')
}
# play NAME [options...]: one unattended game process in the background; its pid is in pid_NAME.
play() {
  local name=$1
  shift
  "$game" -headless -autoplay -online -server="$endpoint" "$@" >"$dir/$name.log" 2>&1 &
  pids+=($!)
  printf -v "pid_$name" '%s' $!
}
# finish NAME SECONDS: waits for the process, at most SECONDS; rc_NAME is its exit code (124 on time-out).
finish() {
  local name=$1 p
  p=$(eval echo "\$pid_$name")
  local deadline=$(($(now_ms) + $2 * 1000))
  while kill -0 "$p" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
  if kill -0 "$p" 2>/dev/null; then
    kill -9 "$p" 2>/dev/null
    wait "$p" 2>/dev/null
    printf -v "rc_$name" '%s' 124
    return
  fi
  wait "$p"
  printf -v "rc_$name" '%s' $?
}
result() { grep -o 'You \(win\|lose\)' "$dir/$1.log" | head -n 1; }

case $case_name in
shifted)
  start_server
  # The first player makes the room and is master; the second joins it.
  play a -clockshift="$4"
  wait_for "$dir/a.log" 'Waiting for an opponent' 30 || fail "the first player did not wait"
  play b -clockshift="$5"
  finish a 150
  finish b 10
  [ "$rc_a" = 0 ] || fail "the first game exited with $rc_a"
  [ "$rc_b" = 0 ] || fail "the second game exited with $rc_b"
  ra=$(result a)
  rb=$(result b)
  echo "clocks $4 s and $5 s: first ${ra:-no result}; second ${rb:-no result}"
  [ -n "$ra" ] && [ -n "$rb" ] && [ "$ra" != "$rb" ] || fail "not one winner and one loser"
  ;;
refused)
  start_server --max-app-id-bytes 8
  play a
  finish a 10
  echo "refused: exit $rc_a"
  [ "$rc_a" = 7 ] || fail "exit code $rc_a, not 7"
  grep -q 'The realtime server refused the connection: application identifier' "$dir/a.log" ||
    fail "the player was not told the server's reason"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
