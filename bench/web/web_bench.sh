#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Throughput and latency of qelweb for a linear calculation, against the anchor (qelcalc batch:
# the same calculation in a loop of one process). Not a test: it prints its figures.
#   bench/web/web_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
seconds="${2:-10}"
bin="$build/bin"
command -v wrk >/dev/null || { echo "wrk is missing (scripts/install-deps.sh installs it)"; exit 1; }

# The anchor: qelcalc batch, the same calculations one after another in one process.
lines=$(mktemp)
for _ in $(seq 3000); do
    echo '{"case":"1","category":0,"mass1":100,"values":[1,0,0,0,0],"cycles":500}'
done > "$lines"
"$bin/qelcalc" batch "$lines" >/dev/null 2>&1 # tables read once
t0=$(date +%s.%N)
"$bin/qelcalc" batch "$lines" >/dev/null 2>&1
t1=$(date +%s.%N)
anchor=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print 3000 / (b - a) }')
printf "anchor: qelcalc batch, 3000 calculations: %.0f per second\n" "$anchor"
rm -f "$lines"

lua=$(mktemp --suffix=.lua)
cat > "$lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"case":"1","category":0,"mass1":100,"values":[1,0,0,0,0],"cycles":500}'
done = function(summary, latency, requests)
  io.write(string.format("latency p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms; errors %d\n",
    latency:percentile(50) / 1000, latency:percentile(90) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000, summary.errors.status + summary.errors.connect + summary.errors.read +
    summary.errors.write + summary.errors.timeout))
end
LUA

run() { # workers threads
    local out port pid
    out=$(mktemp)
    QT_QPA_PLATFORM=offscreen "$bin/qelweb" --listen 127.0.0.1:0 --workers "$1" --threads "$2" >"$out" 2>/dev/null &
    pid=$!
    for _ in $(seq 100); do grep -q listening "$out" && break; sleep 0.1; done
    port=$(sed -n 's#.*:\([0-9]*\)/$#\1#p' "$out")
    wrk -t2 -c32 -d2s -s "$lua" "http://127.0.0.1:$port/api/calculate" >/dev/null # connections up
    local r
    r=$(wrk -t2 -c32 -d"${seconds}s" -s "$lua" "http://127.0.0.1:$port/api/calculate")
    local rps
    rps=$(echo "$r" | sed -n 's/^Requests\/sec: *\([0-9.]*\).*/\1/p')
    printf "qelweb --workers %s --threads %s, 32 clients: %8.0f requests/s = %5.1f %% of the anchor; %s\n" \
        "$1" "$2" "$rps" "$(awk -v r="$rps" -v a="$anchor" 'BEGIN { print r * 100 / a }')" "$(echo "$r" | grep latency)"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -f "$out"
}
run 1 1
run 1 2
run 1 4
run 2 2
run 4 2

# The page: what a cold load transfers (the page, its script, style and the first requests).
QT_QPA_PLATFORM=offscreen "$bin/qelweb" --listen 127.0.0.1:0 >/tmp/qelweb_page.$$ 2>/dev/null &
pid=$!
for _ in $(seq 100); do grep -q listening /tmp/qelweb_page.$$ && break; sleep 0.1; done
port=$(sed -n 's#.*:\([0-9]*\)/$#\1#p' /tmp/qelweb_page.$$)
/usr/bin/python3 "$here/page_load.py" "http://127.0.0.1:$port/" || true
kill "$pid"; wait "$pid" 2>/dev/null || true
rm -f /tmp/qelweb_page.$$ "$lua"
