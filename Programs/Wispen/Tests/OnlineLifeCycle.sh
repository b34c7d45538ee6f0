#!/usr/bin/env bash
# Two game processes against a fresh local realtime server, through one stage of the online life
# cycle. Every wait is bounded; every process started here is ended by its id.
# Usage: OnlineLifeCycle.sh <case> <RealtimeServer> <Wispen>
#   match            a whole autoplay match: one wins, one loses, both exit 0
#   headsets         the same with simulated headsets: each side received the other's samples
#   simultaneous     both players start at the same moment, 10 times: they always meet
#   staggered        one side starts a random 0-1 s later, 20 times: the match always starts
#   opponent-killed  one player is killed mid-match: the other exits within 10 s, code 5
#   server-stopped   the server is stopped mid-match (SIGTERM, then SIGKILL): both exit within 10 s, code 6;
#                    and while a player waits alone
#   no-server        nobody listens on the port: the game exits within 5 s, code 3
set -uo pipefail
case_name=$1
server=$2
game=$3
. "$(dirname "$0")/../../../Content/Tests/Support/OnlineRuns.sh"

# A fresh server on a free port; peers that fall silent are dropped after 3 s.
start_lifecycle_server() { start_server server --timeout-ms 3000; }

# One whole match between a and b; both exit 0, one wins and one loses.
check_match() {
  finish a 150
  finish b 10
  check_one_winner a b
  # Each side's story tells the other's moves with the same squares and captures as its own.
  for pair in "a b" "b a"; do
    set -- $pair
    mine=$(moves "$1" 'You moved')
    theirs=$(moves "$2" 'The opponent moved')
    [ -n "$mine" ] || fail "$1 told no move of its own"
    [ "$mine" = "$theirs" ] || fail "the moves $1 made are not the moves $2 saw: $(diff <(echo "$mine") <(echo "$theirs") | head -n 5)"
  done
  echo "both sides told the same $(moves a 'You moved' | wc -l) + $(moves b 'You moved' | wc -l) moves"
}
# moves NAME WHO: each move told as "from to" and the colour of a ghost taken, one a line.
moves() {
  sed -n "s/^> $2 \([a-h][1-6]\) → \([a-h][1-6]\)\( and took [a-z' ]* \(blue\|red\) ghost on [a-h][1-6]\)\{0,1\}$/\1 \2 \4/p" "$dir/$1.log"
}

# Both players meet and the match starts on both sides.
check_started() {
  wait_for a '\[INFO\] Phase Summons' 30 || fail "the match did not start on the first side ($1)"
  wait_for b '\[INFO\] Phase Summons' 10 || fail "the match did not start on the second side ($1)"
  kill -TERM "$pid_a" "$pid_b" 2>/dev/null
  finish a 10
  finish b 10
}

case $case_name in
match | headsets)
  start_lifecycle_server
  extra=()
  [ "$case_name" = headsets ] && extra=(-headset=simulated)
  play a "${extra[@]}"
  play b "${extra[@]}"
  check_match
  if [ "$case_name" = headsets ]; then
    for n in a b; do
      count=$(grep -o 'Received [0-9]* headset samples' "$dir/$n.log" | awk '{print $2}')
      echo "$n received ${count:-no} samples"
      [ -n "$count" ] && [ "$count" -gt 0 ] || fail "$n received no headset samples"
    done
  fi
  ;;
simultaneous | staggered)
  runs=10
  [ "$case_name" = staggered ] && runs=20
  for run in $(seq "$runs"); do
    start_lifecycle_server
    play a
    [ "$case_name" = staggered ] && sleep "0.$(printf '%03d' $((RANDOM % 1000)))"
    play b
    check_started "run $run"
    stop_server KILL
    rm -f "$dir"/*.log
  done
  echo "$runs of $runs runs met and started the match"
  ;;
opponent-killed)
  start_lifecycle_server
  play a
  play b
  wait_for a 'Turn to' 30 || fail "the match did not start"
  wait_for b 'Turn to' 10 || fail "the match did not start"
  t0=$(now_ms)
  {
    kill -9 "$pid_b"
    wait "$pid_b"
  } 2>/dev/null
  finish a 10
  echo "the survivor exited with $rc_a after $(($(now_ms) - t0)) ms"
  [ "$rc_a" = 5 ] || fail "the survivor exited with $rc_a, not 5"
  grep -q 'Your opponent left: the match is over' "$dir/a.log" || fail "the survivor was not told"
  ;;
server-stopped)
  for signal in TERM KILL; do
    start_lifecycle_server
    play a
    play b
    wait_for a 'Turn to' 30 || fail "the match did not start"
    wait_for b 'Turn to' 10 || fail "the match did not start"
    stop_server "$signal"
    t0=$(now_ms)
    finish a 10
    finish b 10
    echo "server stopped by SIG$signal: exits $rc_a and $rc_b after $(($(now_ms) - t0)) ms"
    [ "$rc_a" = 6 ] && [ "$rc_b" = 6 ] || fail "exit codes $rc_a and $rc_b, not 6"
    grep -q 'Lost the connection to the realtime server' "$dir/a.log" || fail "the player was not told"
    rm -f "$dir"/*.log
  done
  # A player waiting alone loses the server too.
  start_lifecycle_server
  play a
  wait_for a 'Waiting for an opponent' 30 || fail "the player did not wait"
  stop_server KILL
  t0=$(now_ms)
  finish a 10
  echo "server stopped while waiting: exit $rc_a after $(($(now_ms) - t0)) ms"
  [ "$rc_a" = 6 ] || fail "exit code $rc_a, not 6"
  ;;
no-server)
  # A port that was just free: a server started and stopped again.
  start_lifecycle_server
  stop_server KILL
  t0=$(now_ms)
  play a
  finish a 5
  echo "no server: exit $rc_a after $(($(now_ms) - t0)) ms"
  [ "$rc_a" = 3 ] || fail "exit code $rc_a, not 3"
  grep -q 'Could not reach the realtime server' "$dir/a.log" || fail "the player was not told"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
