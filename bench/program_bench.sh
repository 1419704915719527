#!/usr/bin/env bash
# The built program on a 1920 x 1080 virtual desktop with a window manager:
#   - start-up: from exec to the ball drawn on the screen, and the peak memory;
#   - at rest for 10 s with no input: CPU time used and wake-ups (context switches).
# Usage: bench/program_bench.sh [path/to/tavimora]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A virtual display of its own, on a number that nothing else holds at the moment, found the
# way the tests find theirs, so that a bench run and a test run never share a display.
if [ -z "${TAVIMORA_BENCH_ON_OWN_DISPLAY:-}" ]; then
  XVFB_GEOMETRY=1920x1080x24 TAVIMORA_BENCH_ON_OWN_DISPLAY=1 exec "$root/tests/with-xvfb" "$0" "$@"
fi
program=$(realpath "${1:-$root/build/src/tavimora}")
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
xsetroot -solid '#5a7fa8'
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
background=$(import -window root -crop 1x1+1905+382 -depth 8 txt:- | tail -n 1)

start=$(date +%s.%N)
"$program" 2>"$work/log" & pid=$!; pids+=($pid)
while [ "$(import -window root -crop 1x1+1905+382 -depth 8 txt:- 2>/dev/null | tail -n 1)" = "$background" ]; do
  sleep 0.01
done
drawn=$(date +%s.%N)
echo "start-up to the ball drawn: $(echo "($drawn - $start) * 1000" | bc -l | cut -d. -f1) ms"

sleep 3  # the fade-in ends
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/status"; }
cpu0=$(cpu); sw0=$(switches)
sleep 10
cpu1=$(cpu); sw1=$(switches)
echo "at rest for 10 s: CPU $(echo "($cpu1 - $cpu0) * 1000 / $ticks" | bc) ms" \
     "($(echo "scale=3; ($cpu1 - $cpu0) * 100 / $ticks / 10" | bc) %)," \
     "wake-ups $(( (sw1 - sw0) / 10 )) per second"
echo "peak memory: $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")"
