#!/usr/bin/env bash
# What drawing costs the built program on a 1920 x 1080 virtual desktop with a window manager:
#   - the dial dragged for 2 s (200 moves of the pointer, 10 ms apart, through XTest): the CPU
#     time of the program and of the X server, in percent of one core; then the same drag over a
#     minimal Qt window in the bar's place that repaints a square under the pointer at every
#     move (bench/minimal_qt_window --follow-pointer), and the ratios, in ROUNDS rounds
#     (default 5) with their median; then the same again for the minimal window with a second,
#     translucent one in the middle of the screen that writes the pointer's place at every move
#     (--show-value), the least a program costs that shows the dragged value in a window of its
#     own, as the program's level display does;
#   - the anonymous memory (RssAnon, and the private dirty pages of smaps_rollup) at rest
#     after start-up, against a minimal frameless Qt window (bench/minimal_qt_window) started
#     beside it; their ratio.
# With --compositor, a compositing manager (xcompmgr) blends the windows, as on most desktops;
# without one, windows are shaped to what they draw.
# Usage: bench/drawing_bench.sh [--compositor] [path/to/tavimora]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A virtual display of its own, as bench/program_bench.sh has it.
if [ -z "${TAVIMORA_BENCH_ON_OWN_DISPLAY:-}" ]; then
  XVFB_GEOMETRY=1920x1080x24 TAVIMORA_BENCH_ON_OWN_DISPLAY=1 exec "$root/tests/with-xvfb" "$0" "$@"
fi
compositor=
if [ "${1:-}" = --compositor ]; then
  compositor=1
  shift
fi
program=$(realpath "${1:-$root/build/src/tavimora}")
minimal_window="$(dirname "$(dirname "$program")")/bench/minimal_qt_window"
# shellcheck source=process_figures.sh
source "$root/bench/process_figures.sh"
work=$(mktemp -d)
bench_desktop 'rm -rf "$work"'
if [ -n "$compositor" ]; then
  xcompmgr >/dev/null 2>&1 &
  pids+=($!)
fi
sleep 1

private_dirty() { awk '/^Private_Dirty/ {print $2}' "/proc/$1/smaps_rollup"; }
kilobytes() { process_anon_memory "$1" | awk '{print $1}'; }

"$minimal_window" & anchor=$!; pids+=("$anchor")
"$program" 2>"$work/log" & pid=$!; pids+=("$pid")
sleep 4  # both drawn, the program's fade-in over
program_kb=$(kilobytes "$pid") anchor_kb=$(kilobytes "$anchor")
echo "anonymous memory at rest: $program_kb kB (private dirty $(private_dirty "$pid") kB);" \
     "minimal Qt window $anchor_kb kB (private dirty $(private_dirty "$anchor") kB);" \
     "ratio $(echo "scale=2; $program_kb / $anchor_kb" | bc -l)x"
kill "$anchor"

# A second start opens the full panel: its bar is then all that is drawn, with the dial's track
# in its right part.
"$program" 2>/dev/null
sleep 1
read -r bar_w bar_h bar_x bar_y < <(import -window root png:- | convert - -fuzz 1% -fill black \
  -opaque "$bench_background" -trim -format '%w %h %X %Y\n' info:)
dial_x=$((bar_x + bar_w - 85)) dial_y=$((bar_y + bar_h / 2))
# 200 moves, 10 ms apart: four sweeps of 50 pixels each way in steps of 2 pixels.
moves=()
for _ in 1 2 3 4; do
  for i in $(seq 1 25); do moves+=(mousemove_relative -- -2 0 sleep 0.01); done
  for i in $(seq 1 25); do moves+=(mousemove_relative -- 2 0 sleep 0.01); done
done
server=${XVFB_PID:?the X server started by tests/with-xvfb}
percent() { echo "scale=1; $1 * 100 / 1000000000 / $seconds" | bc -l; }
# drag PID: the moves above with the button held from the dial's place; sets `cpu` and
# `server_cpu` (percent of one core for process PID and the X server) and `seconds`.
drag() {
  xdotool mousemove "$dial_x" "$dial_y" mousedown 1
  sleep 0.5
  local cpu0 server0 start
  cpu0=$(process_cpu_ns "$1") server0=$(process_cpu_ns "$server")
  start=$(date +%s.%N)
  xdotool "${moves[@]}"
  seconds=$(echo "$(date +%s.%N) - $start" | bc -l)
  cpu=$(percent $(($(process_cpu_ns "$1") - cpu0)))
  server_cpu=$(percent $(($(process_cpu_ns "$server") - server0)))
  xdotool mouseup 1
}

# open_program: starts the program again and opens its full panel; sets pid.
open_program() {
  "$program" 2>/dev/null & pid=$!; pids+=("$pid")
  sleep 2
  "$program" 2>/dev/null
  sleep 1
}

# Rounds of the program's drag and the anchor's in turns: one round varies by a factor of two
# on a shared machine, the median of several much less.
rounds=${ROUNDS:-5}
for anchor_name in one_window two_window; do
  : >"$work/${anchor_name}_ratios"
  : >"$work/${anchor_name}_server_ratios"
done
# drag_anchor ARGS...: the drag over the minimal window started with ARGS after its place.
drag_anchor() {
  "$minimal_window" --follow-pointer "$bar_x" "$bar_y" "$bar_w" "$bar_h" "$@" & anchor=$!
  pids+=("$anchor")
  sleep 1
  drag "$anchor"
  kill "$anchor"
  wait "$anchor" 2>/dev/null || true
}
# ratios_to ANCHOR: the program's drag over the anchor's just measured; sets `ratio` and
# `server_ratio` and adds them to the anchor's lists.
ratios_to() {
  ratio=$(echo "scale=2; $program_cpu / $cpu" | bc -l)
  server_ratio=$(echo "scale=2; $program_server_cpu / $server_cpu" | bc -l)
  echo "$ratio" >>"$work/$1_ratios"
  echo "$server_ratio" >>"$work/$1_server_ratios"
}
for ((round = 1; round <= rounds; round++)); do
  ((round == 1)) || open_program
  drag "$pid"
  program_cpu=$cpu program_server_cpu=$server_cpu program_seconds=$seconds
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The anchor: a minimal Qt window where the bar was, repainting a square under the pointer
  # at every move of the same drag; what following a drag costs any Qt window on this display.
  drag_anchor
  ratios_to one_window
  echo "round $round: dial dragged for $(printf %.2f "$program_seconds") s (200 moves):" \
       "program $program_cpu %, X server $program_server_cpu % of a core; minimal Qt window" \
       "$cpu %, X server $server_cpu %; ratios ${ratio}x, X server ${server_ratio}x"
  drag_anchor --show-value
  ratios_to two_window
  echo "  with the value shown in a second window: $cpu %, X server $server_cpu %;" \
       "ratios ${ratio}x, X server ${server_ratio}x"
done
echo "drag ratios, median of $rounds rounds:" \
     "program $(median <"$work/one_window_ratios")x," \
     "X server $(median <"$work/one_window_server_ratios")x;" \
     "against the minimal window with the value shown in a second one:" \
     "program $(median <"$work/two_window_ratios")x," \
     "X server $(median <"$work/two_window_server_ratios")x"
