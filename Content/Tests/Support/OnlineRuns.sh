# Helpers for tests that run game processes against local realtime servers; sourced, with
# $server and $game set to the two executables. Every wait is bounded; every process started here
# is ended by its id when the test exits. Logs go to $dir/NAME.log.
#   start_server NAME [options...]  a server on a free port (its pid in spid, its address in endpoint)
#   stop_server [SIGNAL]             stops the last server started (SIGTERM by default)
#   play NAME [options...]           an unattended online game on $endpoint (its pid in pid_NAME)
#   finish NAME SECONDS              waits for the game, at most SECONDS: rc_NAME is its exit code (124 on time-out)
#   wait_for NAME TEXT SECONDS       until the log NAME holds TEXT; false after SECONDS
#   result NAME                      the game's result ("You win", "You lose"), or nothing
#   check_one_winner A B             both games exited with 0, one won and the other lost
#   fail TEXT                        says why, shows the end of each log, exits 1
dir=$(mktemp -d)
spid=
pids=()
spids=()

online_runs_cleanup() {
  for p in "${pids[@]}" "${spids[@]}"; do kill -9 "$p" 2>/dev/null; done
  for p in "${pids[@]}" "${spids[@]}"; do { wait "$p"; } 2>/dev/null; done
  rm -rf "$dir"
}
trap online_runs_cleanup EXIT

fail() {
  echo "FAILED: $*"
  for f in "$dir"/*.log; do
    [ -f "$f" ] || continue
    echo "== $f"
    grep -v 'BP_Square\|lobby stats\|name="' "$f" | tail -n 25
  done
  exit 1
}

now_ms() { date +%s%3N; }

wait_for() {
  local deadline=$(($(now_ms) + $3 * 1000))
  until grep -q "$2" "$dir/$1.log" 2>/dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

start_server() {
  local name=$1
  shift
  "$server" --port 0 --stats-interval-ms 200 "$@" >"$dir/$name.log" 2>&1 &
  spid=$!
  spids+=("$spid")
  wait_for "$name" 'listening on [0-9.]*:[0-9]' 10 || fail "the server did not start"
  endpoint=$(grep -o 'listening on [0-9.]*:[0-9]*' "$dir/$name.log" | awk '{print $3}')
}

stop_server() {
  kill -"${1:-TERM}" "$spid" 2>/dev/null
  { wait "$spid"; } 2>/dev/null
  spid=
}

play() {
  local name=$1
  shift
  "$game" -headless -autoplay -online -server="$endpoint" "$@" >"$dir/$name.log" 2>&1 &
  pids+=($!)
  printf -v "pid_$name" '%s' $!
}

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

check_one_winner() {
  local name ra rb
  for name in "$1" "$2"; do
    [ "$(eval echo "\$rc_$name")" = 0 ] || fail "the game $name exited with $(eval echo "\$rc_$name")"
  done
  ra=$(result "$1")
  rb=$(result "$2")
  echo "$1: ${ra:-no result}; $2: ${rb:-no result}"
  [ -n "$ra" ] && [ -n "$rb" ] && [ "$ra" != "$rb" ] || fail "$1 and $2: not one winner and one loser"
}
