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
. "$(dirname "$0")/Support/OnlineRuns.sh"

for m in $(seq "$matches"); do
  start_server "server$m"
  # The second player starts once the first waits in its room, so that both meet there.
  play "m${m}a"
  wait_for "m${m}a" 'Waiting for an opponent' 10 || fail "match $m: the first player did not wait"
  play "m${m}b"
done

for m in $(seq "$matches"); do
  finish "m${m}a" 120
  finish "m${m}b" 10
  check_one_winner "m${m}a" "m${m}b"
done
if grep -l 'Refused \|rules do not allow' "$dir"/m*.log; then
  fail "an honest command was refused"
fi
echo "$matches matches, no command refused"
