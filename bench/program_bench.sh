#!/usr/bin/env bash
# The built program on a 1920 x 1080 virtual desktop with a window manager, beside anchors
# measured in the same run:
#   - exec to the ball's pixels on the screen, the program against a minimal frameless Qt
#     window (bench/minimal_qt_window), started in turns; the medians and their ratio;
#   - CPU time and wake-ups (context switches of all the program's threads) per second while
#     nothing moves: at rest with the filter on and off, with the mini panel out and the
#     pointer still on it, and with the full panel open; the anchor is no wake-up at all; at
#     rest also the waits that ended, traced;
#   - the peak memory.
# Usage: bench/program_bench.sh [path/to/tavimora]
#   RUNS=n   starts of each program for the start-up figure (default 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A virtual display of its own, on a number that nothing else holds at the moment, found the
# way the tests find theirs, so that a bench run and a test run never share a display.
if [ -z "${TAVIMORA_BENCH_ON_OWN_DISPLAY:-}" ]; then
  XVFB_GEOMETRY=1920x1080x24 TAVIMORA_BENCH_ON_OWN_DISPLAY=1 exec "$root/tests/with-xvfb" "$0" "$@"
fi
program=$(realpath "${1:-$root/build/src/tavimora}")
build=$(dirname "$(dirname "$program")")
exec_to_pixels="$build/bench/exec_to_pixels"
minimal_window="$build/bench/minimal_qt_window"
runs=${RUNS:-9}
# shellcheck source=process_figures.sh
source "$root/bench/process_figures.sh"
work=$(mktemp -d)
bench_desktop 'rm -rf "$work"'
sleep 1

# A point inside the visible half of the ball at rest.
ball_x=1905 ball_y=382

# One start of each first, so that both find their libraries in the page cache.
"$exec_to_pixels" $ball_x $ball_y "$minimal_window" >/dev/null
"$exec_to_pixels" $ball_x $ball_y "$program" >/dev/null 2>&1
: >"$work/anchor" && : >"$work/program"
for _ in $(seq "$runs"); do
  "$exec_to_pixels" $ball_x $ball_y "$minimal_window" >>"$work/anchor"
  "$exec_to_pixels" $ball_x $ball_y "$program" >>"$work/program" 2>/dev/null
done
anchor_ms=$(median <"$work/anchor")
program_ms=$(median <"$work/program")
echo "exec to the ball's pixels: $program_ms ms; minimal Qt window $anchor_ms ms;" \
     "ratio $(echo "scale=2; $program_ms / $anchor_ms" | bc -l)x (median of $runs)"

"$program" 2>"$work/log" & pid=$!; pids+=("$pid")
sleep 3  # the ball is drawn and the fade-in has ended
measure_rest "at rest" 10 "$pid"
echo "at rest: waits of 10 ms or more ended $(idle_waits_ended "$pid" 20) times a second"
# The filter off, the ramps' check sleeps too: nothing is left to wake the process.
"$program" --off >/dev/null 2>&1
sleep 1
measure_rest "at rest, filter off" 10 "$pid"
echo "at rest, filter off: waits of 10 ms or more ended $(idle_waits_ended "$pid" 20) times a second"
"$program" --on >/dev/null 2>&1
sleep 3  # faded in again

xdotool mousemove $ball_x $ball_y  # the hover slides the mini panel out
sleep 1
measure_rest "mini panel out, pointer still" 10 "$pid"

"$program" 2>/dev/null  # a second start opens the full panel
sleep 1
measure_rest "full panel open, nothing moving" 10 "$pid"

echo "peak memory: $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")"
