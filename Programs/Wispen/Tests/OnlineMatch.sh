#!/usr/bin/env bash
# Two game processes play one match against each other through a local realtime server: one
# wins, one loses, both exit 0.
# Usage: OnlineMatch.sh <RealtimeServer> <Wispen>
set -uo pipefail
server=$1
game=$2
. "$(dirname "$0")/../../../Content/Tests/Support/OnlineRuns.sh"

start_server server
# The second player starts once the first waits in its room, so that both meet there.
play a
wait_for a 'Waiting for an opponent' 10 || fail "the first player did not wait"
play b
finish a 120
finish b 10
check_one_winner a b
