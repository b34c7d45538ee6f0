#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, in build-bench) and prints, for every row measured beside its
# reference (<Row>/ours and <Row>/reference), the median ratio ours / reference over the repetitions with
# its quartiles, the goal and whether it is met; then the server load figures; then the frame line of
# Scripts/bench-frame.sh when there is one.
#   BENCH_REPETITIONS=N (default 3)   BENCH_FILTER=regex (default all)   BENCH_BUILD_DIR=dir
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${BENCH_REPETITIONS:-3}
filter=${BENCH_FILTER:-.}
dir=${BENCH_BUILD_DIR:-build-bench}

bash Scripts/install-deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWISPEN_TESTS=OFF -DWISPEN_BENCHMARKS=ON >/dev/null
targets=$(cmake --build "$dir" --target help | sed -n 's/^\([A-Za-z0-9_]*Benchmarks\): .*/\1/p' | sort -u)
[ -n "$targets" ] || { echo "no benchmark targets" >&2; exit 1; }
# shellcheck disable=SC2086
cmake --build "$dir" -j4 --target $targets Wispen >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for t in $targets; do
  bin=$(find "$dir/Benchmarks" -type f -perm -u+x -name "$t" | head -n1)
  [ -n "$bin" ] || continue
  echo "running $t ..." >&2
  timeout 900 "$bin" --benchmark_format=json --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_filter="$filter" >"$out/$t.json" 2>"$out/$t.err" ||
    echo "$t failed (exit $?): $(tail -n 3 "$out/$t.err")" >&2
done

python3 - "$out" <<'EOF'
import glob, json, statistics, sys

# Goals: the highest ratio ours / reference that meets the goal. For rows whose goal is a throughput
# ("at least 0.9x the reference"), the benchmark reports time per unit of work, so the goal is 1/0.9.
GOALS = {
    "JsonReadApi1MB": (6.0, "<= 6x"),
    "JsonReadSmall1000": (4.0, "<= 4x"),
    "JsonReadNumbers1MB": (2.0, "<= 2x"),
    "JsonWriteApi": (1.0, "<= 1.0x"),
    "PercentEncode1MiB": (1.3, "<= 1.3x"),
    "MulticastBroadcast": (3.5, "<= 3.5x"),
    "CallByName": (6.0, "<= 6x"),
    "ServerLoad1000Rooms": (1.1, "<= 1.1x CPU"),
    "ServerLoad2000Rooms": (1.1, "<= 1.1x CPU"),
    "ServerSaturation": (1 / 0.9, ">= 0.9x throughput"),
}
MEMORY_GOAL = 1500.0  # server bytes per room

def quartiles(xs):
    xs = sorted(xs)
    if len(xs) == 1:
        return xs[0], xs[0], xs[0]
    q = statistics.quantiles(xs, n=4, method="inclusive")
    return q[0], statistics.median(xs), q[2]

def split(name):
    parts = name.split("/")
    for i, p in enumerate(parts):
        if p in ("ours", "reference") and i > 0:
            return "/".join(parts[:i]), p
    return None, None

rows = {}      # row -> side -> [time per repetition]
counters = {}  # row -> side -> counter -> [values]
order = []
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    try:
        data = json.load(open(path))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        row, side = split(b["name"])
        if not row:
            continue
        if row not in rows:
            rows[row] = {"ours": [], "reference": []}
            counters[row] = {"ours": {}, "reference": {}}
            order.append(row)
        t = b.get("cpu_time") if b.get("time_unit") and "manual_time" not in b["name"] else b.get("real_time")
        rows[row][side].append(float(t))
        for k, v in b.items():
            if k.endswith(("_bytes", "_pct", "_cores", "_cpu_s")) and isinstance(v, (int, float)):
                counters[row][side].setdefault(k, []).append(float(v))

print(f"{'row':28} {'median':>8} {'Q1':>8} {'Q3':>8}  {'goal':22} result")
for row in order:
    ours, ref = rows[row]["ours"], rows[row]["reference"]
    n = min(len(ours), len(ref))
    if n == 0:
        print(f"{row:28} {'-':>8} {'-':>8} {'-':>8}  {'':22} not paired")
        continue
    # Repetition i of ours beside repetition i of the reference (interleaved in one run).
    ratios = [ours[i] / ref[i] for i in range(n) if ref[i] > 0]
    q1, med, q3 = quartiles(ratios)
    goal = GOALS.get(row)
    result = "" if not goal else ("met" if med <= goal[0] else "missed")
    print(f"{row:28} {med:8.2f} {q1:8.2f} {q3:8.2f}  {goal[1] if goal else '':22} {result}")

load = [r for r in order if r.startswith("Server") and counters[r]["ours"]]
if load:
    print()
    print("server load (median over repetitions; ours | raw relay)")
    print(f"{'row':22} {'cores':>13} {'bytes/room':>15} {'samples/cpu-s':>17} {'delivered %':>13}")
    med = lambda row, side, k: statistics.median(counters[row][side].get(k, [0]))
    for r in load:
        c = lambda k: f"{med(r, 'ours', k):.0f}|{med(r, 'reference', k):.0f}"
        cores = f"{med(r, 'ours', 'server_cores'):.2f}|{med(r, 'reference', 'server_cores'):.2f}"
        print(f"{r:22} {cores:>13} {c('rss_per_room_bytes'):>15} {c('samples_per_cpu_s'):>17} "
              f"{c('samples_delivered_pct'):>13}")
    mem = [med(r, "ours", "rss_per_room_bytes") for r in load if r.startswith("ServerLoad")]
    if mem:
        worst = max(mem)
        print(f"{'server memory per room':28} {worst:8.0f} bytes  goal <= {MEMORY_GOAL:.0f}  "
              f"{'met' if worst <= MEMORY_GOAL else 'missed'}")
EOF

if [ -f Scripts/bench-frame.sh ]; then
  echo
  bash Scripts/bench-frame.sh "$dir" | tail -n 1
fi
