#!/usr/bin/env bash
# Online runs of two game processes against a fresh local realtime server. Every wait is bounded;
# every process started here is ended by its id (Support/OnlineRuns.sh).
# Usage: OnlineClocks.sh <RealtimeServer> <Wispen> <case> [args]
#   shifted A B  a whole autoplay match in which the first player's clock reads A seconds ahead
#                and the second's B seconds (negative: behind): one wins, one loses, both exit 0
#   refused      the server takes application identifiers of at most 8 bytes: the game is told
#                the server's reason and exits with code 7
set -uo pipefail
server=$1
game=$2
case_name=$3
. "$(dirname "$0")/Support/OnlineRuns.sh"

case $case_name in
shifted)
  start_server server
  # The first player makes the room and is master; the second joins it.
  play a -clockshift="$4"
  wait_for a 'Waiting for an opponent' 30 || fail "the first player did not wait"
  play b -clockshift="$5"
  finish a 150
  finish b 10
  echo "clocks $4 s and $5 s"
  check_one_winner a b
  ;;
refused)
  start_server server --max-app-id-bytes 8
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
