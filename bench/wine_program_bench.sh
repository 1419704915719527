#!/usr/bin/env bash
# The Windows program under Wine beside the Linux program, on the same Xorg server with the
# dummy video driver (1920 x 1080, openbox), each measured the same way, one after the other:
#   - exec to the ball's pixels on the screen (bench/exec_to_pixels), median of RUNS starts;
#   - at rest for 10 s after the fade-in, with the filter on and then off: CPU time and context
#     switches of all the process's threads, under Wine also those of the wineserver, which the
#     program's calls go through, and the wineserver's own rate for 10 s before the program
#     started, with the rest of the Wine session up; then the wake-ups from rest themselves
#     (waits that ended, traced);
#   - under Wine, the same rest figures of a bare 500 ms poll (bench/win32_polling_anchor), the
#     least any guard that polls at the program's rate costs there;
#   - memory at rest: the process's anonymous resident memory (RssAnon), its heap and stacks,
#     which is what Windows counts as its private bytes;
#   - one dial change with the full panel open: from the pointer's movement (XTest) to the new
#     ramp on the X server (bench/tools/input_to_ramp), median of 36 steps.
# Usage: bench/wine_program_bench.sh [LINUX_BUILD [WINDOWS_BUILD]]
#   (default build/ and build-windows/; the Linux build with its benchmark tools built)
#   RUNS=n   starts of each program for the start-up figure (default 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TAVIMORA_BENCH_ON_OWN_DISPLAY:-}" ]; then
  TAVIMORA_BENCH_ON_OWN_DISPLAY=1 exec "$root/tests/with-xorg-dummy" "$0" "$@"
fi
linux_build=$(realpath "${1:-$root/build}")
windows_build=$(realpath "${2:-$root/build-windows}")
exec_to_pixels="$linux_build/bench/exec_to_pixels"
input_to_ramp="$linux_build/bench/tools/input_to_ramp"
runs=${RUNS:-9}
# shellcheck source=process_figures.sh
source "$root/bench/process_figures.sh"
# shellcheck source=../tests/wine-prefix.sh
source "$root/tests/wine-prefix.sh"
bench_desktop finish
keep_foreground_in_wine
# The Wine server of this prefix, kept running between the starts as a desktop session keeps
# it, so that the start-up figure is the program's and not the server's.
# It is left to the prefix's own ending (wineserver -k), which ends every Wine process with it:
# a server killed first would leave the prefix's services running without it.
wineserver -k 2>/dev/null || true
wineserver -f -p & wineserver_pid=$!
sleep 1

# Points of the layout: inside the visible half of the ball at rest; the mini panel's ball once
# the panel is out, which opens the full panel; the full panel's options card; the dial's track.
ball_x=1905 ball_y=382
mini_panel_x=1700 mini_panel_y=382
open_panel_x=1718 open_panel_y=396
full_panel_x=1760 full_panel_y=600
dial_x=1730 dial_y=396

background=$(bench_pixel $ball_x $ball_y)
wait_drawn() { bench_wait_drawn "$1" "$2" "$background"; }

# bench_program NAME COMMAND...: every figure of one program, started by COMMAND.
bench_program() {
  local name=$1 pid others=()
  shift
  [ "$name" = Wine ] && others=("$wineserver_pid")
  echo "== $name"
  # One start first, so that the program finds its libraries in the page cache and its
  # settings in place.
  "$exec_to_pixels" $ball_x $ball_y "$@" >/dev/null 2>&1
  : >"$work/start-up"
  for _ in $(seq "$runs"); do
    "$exec_to_pixels" $ball_x $ball_y "$@" >>"$work/start-up" 2>/dev/null
  done
  echo "exec to the ball's pixels: $(median <"$work/start-up") ms (median of $runs)"

  if ((${#others[@]})); then
    measure_rest "the wineserver by itself" 10 "${others[@]}"
    # The floor of any guard that looks every 500 ms under Wine.
    wine "$windows_build/bench/bench_win32_polling_anchor.exe" >/dev/null 2>&1 & pid=$!
    pids+=("$pid")
    sleep 3
    measure_rest "a bare 500 ms poll (bench/win32_polling_anchor)" 10 "$pid" "${others[@]}"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  fi
  "$@" >/dev/null 2>&1 & pid=$!; pids+=("$pid")
  wait_drawn $ball_x $ball_y
  sleep 5  # the fade-in has ended, on a loaded machine too
  measure_rest "at rest, filter on" 10 "$pid" "${others[@]}"
  "$@" --off >/dev/null 2>&1
  sleep 2
  measure_rest "at rest, filter off" 10 "$pid" "${others[@]}"
  "$@" --on >/dev/null 2>&1
  sleep 2
  echo "at rest: waits of 10 ms or more ended $(idle_waits_ended "$pid" 10) times a second"
  echo "memory at rest: RssAnon $(process_anon_memory "$pid")"

  xdotool mousemove $ball_x $ball_y  # the hover slides the mini panel out
  if wait_drawn $mini_panel_x $mini_panel_y && sleep 0.5 &&
     xdotool mousemove $open_panel_x $open_panel_y click 1 &&
     wait_drawn $full_panel_x $full_panel_y && sleep 0.5 &&
     "$input_to_ramp" $dial_x $dial_y 18 6 3 >"$work/dial"; then
    echo "one dial change, pointer to ramp: $(median <"$work/dial") ms" \
         "(median of $(wc -l <"$work/dial") steps)"
  else
    echo "one dial change: not measured, the full panel's dial could not be reached"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

bench_program Linux "$linux_build/src/tavimora"
bench_program Wine "$(command -v wine)" "$windows_build/src/tavimora.exe"
