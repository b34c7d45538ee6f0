#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, in build-bench) and prints, for every row measured beside its
# reference (<Row>/ours and <Row>/reference), the median ratio ours / reference over the repetitions with
# its quartiles, the goal and whether it is met; then the server's CPU beside the raw relay (rows whose
# repetitions each run both, <Row>/paired), with the machine's load average; then the frame line of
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
import glob, json, os, statistics, sys

# Goals: the highest ratio ours / reference that meets the goal. For rows whose goal is a throughput
# ("at least 0.9x the reference"), the benchmark reports time per unit of work, so the goal is 1/0.9.
GOALS = {
    "JsonReadApi1MB": (4.0, "<= 4x simdjson DOM"),
    "JsonReadSmall1000": (4.0, "<= 4x simdjson DOM"),
    "JsonReadNumbers1MB": (2.0, "<= 2x simdjson DOM"),
    "JsonReadFeed1MB": (4.0, "<= 4x simdjson DOM"),
    "JsonReadCatalog1MB": (4.0, "<= 4x simdjson DOM"),
    "JsonReadGeometry1MB": (4.0, "<= 4x simdjson DOM"),
    "JsonReadEscapedApi1MB": (4.0, "<= 4x simdjson DOM"),
    "JsonWriteApi": (1.0, "<= 1.0x"),
    "PercentEncode1MiB": (1.3, "<= 1.3x"),
    "MulticastBroadcast": (3.5, "<= 3.5x"),
    "CallByName": (6.0, "<= 6x"),
    "ServerLoad1000Rooms": (1.1, "<= 1.1x CPU"),
    "ServerLoad2000Rooms": (1.1, "<= 1.1x CPU"),
    "ServerSaturation": (1 / 0.9, ">= 0.9x throughput"),
}

def quartiles(xs):
    xs = sorted(xs)
    if len(xs) == 1:
        return xs[0], xs[0], xs[0]
    q = statistics.quantiles(xs, n=4, method="inclusive")
    return q[0], statistics.median(xs), q[2]

def split(name):
    parts = name.split("/")
    for i, p in enumerate(parts):
        if p in ("ours", "reference", "paired") and i > 0:
            return "/".join(parts[:i]), p
    return None, None

rows = {}      # row -> side -> [time per repetition]
counters = {}  # row -> side -> counter -> [values]
paired = {}    # row -> counter -> [values]: both sides measured in each repetition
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
        if side == "paired":
            for k, v in b.items():
                if isinstance(v, (int, float)):
                    paired.setdefault(row, {}).setdefault(k, []).append(float(v))
            continue
        if row not in rows:
            rows[row] = {"ours": [], "reference": []}
            counters[row] = {"ours": {}, "reference": {}}
            order.append(row)
        t = b.get("cpu_time") if b.get("time_unit") and "manual_time" not in b["name"] else b.get("real_time")
        rows[row][side].append(float(t))
        for k, v in b.items():
            if k.endswith(("_bytes", "_pct", "_cores", "_cpu_s", "_faults")) and isinstance(v, (int, float)):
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

# The JSON reader's own time just after simdjson's DOM over its time just after nlohmann, both from
# the same turns of one loop (counters of <Row>/ours): a reader whose cost is the document's stays
# near 1. Beside it the minor page faults of each of ours.
STABILITY = (0.8, 1.2)
json_rows = [r for r in order if r.startswith("JsonRead") and r + "VsNlohmann" in rows]
if json_rows:
    print()
    print("JSON reader's own time: just after simdjson DOM / just after nlohmann; minor page faults per batch "
          f"(load average {os.getloadavg()[0]:.1f} at the end)")
    print(f"{'row':28} {'median':>8} {'Q1':>8} {'Q3':>8}  {'goal':22} {'result':7} {'faults':>7} {'faults':>7}")
    for r in json_rows:
        c = counters[r]["ours"]
        a, b = c.get("ours_after_simdjson_cpu_s", []), c.get("ours_after_nlohmann_cpu_s", [])
        ratios = [a[i] / b[i] for i in range(min(len(a), len(b))) if b[i] > 0]
        if not ratios:
            continue
        q1, med, q3 = quartiles(ratios)
        result = "met" if STABILITY[0] <= med <= STABILITY[1] else "missed"
        faults = lambda row: statistics.median(counters[row]["ours"].get("minor_faults", [0]))
        print(f"{r:28} {med:8.2f} {q1:8.2f} {q3:8.2f}  {'0.8x to 1.2x':22} {result:7} "
              f"{faults(r):7.0f} {faults(r + 'VsNlohmann'):7.0f}")

if paired:
    print()
    print("server CPU / raw ENet relay CPU, both loaded back to back in each repetition (median of repetitions)")
    print(f"{'row':28} {'median':>8} {'Q1':>8} {'Q3':>8}  {'goal':22} {'result':7} {'cores ours|relay':>17} "
          f"{'delivered % ours|relay':>23} {'load avg':>9}")
    for row, c in paired.items():
        q1, med, q3 = quartiles(c["cpu_ratio"])
        goal = GOALS.get(row)
        result = "" if not goal else ("met" if med <= goal[0] else "missed")
        m = lambda k: statistics.median(c.get(k, [0]))
        cores = f"{m('server_cores'):.2f}|{m('reference_cores'):.2f}"
        delivered = f"{m('samples_delivered_pct'):.1f}|{m('reference_delivered_pct'):.1f}"
        print(f"{row:28} {med:8.2f} {q1:8.2f} {q3:8.2f}  {goal[1] if goal else '':22} {result:7} {cores:>17} "
              f"{delivered:>23} {m('load_avg'):9.1f}")

saturation = [r for r in order if r.startswith("ServerSaturation") and counters[r]["ours"]]
for r in saturation:
    med = lambda side, k: statistics.median(counters[r][side].get(k, [0]))
    print(f"{r}: samples relayed per CPU second {med('ours', 'samples_per_cpu_s'):.0f} "
          f"(raw relay {med('reference', 'samples_per_cpu_s'):.0f}), delivered "
          f"{med('ours', 'samples_delivered_pct'):.0f}% (raw relay {med('reference', 'samples_delivered_pct'):.0f}%)")
EOF

if [ -f Scripts/bench-frame.sh ]; then
  echo
  bash Scripts/bench-frame.sh "$dir" | tail -n 1
fi
