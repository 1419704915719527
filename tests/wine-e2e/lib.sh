# shellcheck shell=bash
# Shared set-up of the Wine end-to-end scenarios: a fresh Wine prefix, a 1920 x 1080 desktop
# with a window manager, the checks and their count, the program started with its debug lines
# kept, the screen's pixels in the program's places, and the X server's ramp as
# tavimora-gamma reads it. Sourced by each test_*.sh with BUILD_WINDOWS_DIR as $1; each
# scenario ends with scenario_done, whose exit status is its number of failed checks.
# TAVIMORA_GAMMA_PROBE names the Linux build's tavimora-gamma, which reads the server's ramp;
# without it the ramp checks are left out.
set -euo pipefail
build_dir=$(realpath "$1")
program="$build_dir/src/tavimora.exe"
helpers="$build_dir/tests/helpers"
probe="${TAVIMORA_GAMMA_PROBE:-}"
shots="$build_dir/wine-e2e"
scenario=$(basename "$0" .sh)
scenario=${scenario#test_}
# Registry paths and texts pass through Wine's command line in UTF-8.
export LC_ALL=C.UTF-8
# shellcheck source=../wine-prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine-prefix.sh"
mkdir -p "$shots"

# The registry keys and colours the scenarios look at.
# shellcheck disable=SC2034
settings_key='HKCU\Software\应用程序向导生成的本地应用程序\Tavimora\Config'
# shellcheck disable=SC2034
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# shellcheck disable=SC2034
capture_key='HKCU\Software\应用程序向导生成的本地应用程序\Tavimora\Captured ramps'
# The desktop's colour, which no element of the program has.
background='90 127 168'
# The full-screen helper's colour (tests/win32/helpers/full_screen_window.cpp).
# shellcheck disable=SC2034
full_screen_colour='192 32 192'

failures=0
# check DESCRIPTION COMMAND...: runs the command and reports it as passed or failed.
check() {
  if "${@:2}"; then
    echo "ok: $1"
  else
    echo "FAILED: $1" >&2
    failures=$((failures + 1))
    import -window root "$shots/failure-$scenario-$failures.png" 2>/dev/null || true
  fi
}
# wait_until COMMAND...: runs the command every 0.1 s until it succeeds, for 20 s at most.
wait_until() {
  local tenths
  for ((tenths = 0; tenths < 200; tenths++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
equals() { [ "$1" = "$2" ] || { echo "  \"$1\" is not \"$2\"" >&2; return 1; }; }

# reg_value KEY NAME: the value's data as "wine reg" shows it (DWORDs as 0x...), empty if none.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 \{2,\}REG_[A-Z_]* \{2,\}//p"
}
has_value() { [ -n "$(reg_value "$1" "$2")" ]; }
lacks_value() { ! has_value "$1" "$2"; }

# The program's debug lines (OutputDebugStringA), one per line, without Wine's frame.
debug_lines() {
  tr -d '\r' <"$debug_log" | sed -n 's/^[0-9a-f]*:warn:debugstr:OutputDebugStringA "\(.*\)"$/\1/p'
}
has_line() { debug_lines | grep -qxF -- "$1"; }
has_match() { debug_lines | grep -qE -- "$1"; }

# start_program: starts tavimora.exe in the background, its debug lines in $debug_log and its
# process in $program_pid.
debug_log="$work/debug.log"
start_program() {
  : >"$debug_log"
  WINEDEBUG=-all,+debugstr wine "$program" >/dev/null 2>"$debug_log" &
  program_pid=$!
}
# ended_with PID STATUS: the background process ends within 20 s, with that exit status.
ended_with() {
  wait_until eval "! kill -0 $1 2>/dev/null" || { echo "  still running" >&2; return 1; }
  local status=0
  wait "$1" || status=$?
  equals "$status" "$2"
}
# start_to_rest: starts the program and waits for the end of its fade-in and for the ball at
# rest, for a scenario that begins with the program running.
start_to_rest() {
  start_program
  wait_until has_line "FilterOnTimer has been killed!!!" || true
  wait_until at_rest || true
}
# stop_program: asks the program to close and waits for it, so that it puts the display's own
# ramp back before the scenario ends.
stop_program() {
  wine "$helpers/close_main_window.exe" >/dev/null 2>&1 || true
  ended_with "$program_pid" 0 2>/dev/null || { kill -9 "$program_pid" 2>/dev/null || true; }
}
# scenario_done: ends the scenario with its number of failed checks as the exit status.
scenario_done() {
  exit $((failures < 100 ? failures : 100))
}

# Screen pixels and the program's places. The program works in 96-DPI pixels; at a scale of
# 150 % the screen of 1920 x 1080 pixels is 1280 x 720 of them and every place is 1.5 times
# as far from the screen's corner.
scale=1
logical_width=1920 logical_height=1080
use_scale() {
  scale=$1
  logical_width=$(awk "BEGIN { print int(1920 / $scale) }")
  logical_height=$(awk "BEGIN { print int(1080 / $scale) }")
  rest_left=$((logical_width - 30))   # the ball half on the screen
  top=$((logical_height / 4))
}
use_scale 1
# physical X Y: the screen pixel of a point in the program's pixels.
physical() { awk "BEGIN { print int($1 * $scale), int($2 * $scale) }"; }
# pixel X Y (the program's pixels): the colour on the screen there as "r g b".
pixel() {
  local at
  read -r -a at <<<"$(physical "$1" "$2")"
  import -window root -crop "1x1+${at[0]}+${at[1]}" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
drawn_at() { [ "$(pixel "$1" "$2")" != "$background" ]; }
bare_at() { [ "$(pixel "$1" "$2")" = "$background" ]; }
colour_at() { [ "$(pixel "$1" "$2")" = "$3" ]; }
# pointer ACTION X Y...: xdotool with a point in the program's pixels.
move_pointer() {
  local at
  read -r -a at <<<"$(physical "$1" "$2")"
  xdotool mousemove "${at[@]}"
}
# screenshot NAME LEFT TOP WIDTH HEIGHT (the program's pixels): that part of the screen, as
# BUILD_WINDOWS_DIR/wine-e2e/NAME-<scale in %>.png.
screenshot() {
  local box percent
  box=$(awk "BEGIN { printf \"%dx%d+%d+%d\", $4 * $scale, $5 * $scale, $2 * $scale, $3 * $scale }")
  percent=$(awk "BEGIN { print $scale * 100 }")
  import -window root -crop "$box" +repage "$shots/$1-$percent.png"
}

# The places the tests look at, from the layout: the ball's visible half at rest; the mini
# panel's pill and its ball once it has slid out 250 pixels; the full panel 310 pixels out
# from rest with its dial's track and the options card; the level display's plate in the
# middle of the screen.
ball() { echo $((rest_left + 15)) $((top + 112)); }
mini_panel_left() { echo $((rest_left - 250)); }
full_panel_left() { echo $((rest_left - 310)); }
# not_in_front TITLE: the window in front is not the one with that title.
not_in_front() { ! wine "$helpers/front_window_is.exe" "$1" >/dev/null 2>&1; }
# The ball at rest: drawn at its place, and nothing left of it. A panel sliding back covers
# the ball's place with its pill before it ends, and until it has ended the program takes a
# request to show the panel, or the pointer on the ball, as for a panel still open.
at_rest() {
  local x y
  read -r x y <<<"$(ball)"
  drawn_at "$x" "$y" && bare_at $((rest_left - 5)) "$y"
}

# ramp_matches FILE: the X server's VidMode ramp is the one in FILE, as far as the server
# keeps it: Xorg's dummy driver keeps the high byte of each value and answers 257 x (v >> 8),
# so each value must equal 257 x (expected >> 8); the largest difference goes to the output.
ramp_matches() {
  "$probe" --vidmode | grep -E '^(red|green|blue)=' >"$work/ramp"
  awk -F'[= ]' 'NR == FNR { for (i = 2; i <= NF; i++) want[$1, i] = $i; next }
    { for (i = 2; i <= NF; i++) {
        kept = 257 * int(want[$1, i] / 256)
        if ($i != kept) bad++
        d = $i - want[$1, i]; if (d < 0) d = -d; if (d > worst) worst = d
        n++ } }
    END { printf "  %d values, %d off the kept high byte, largest difference %d\n", n, bad, worst > "/dev/stderr"
          exit !(n == 768 && bad == 0) }' "$1" "$work/ramp"
}
ramp_is() { "$probe" --vidmode | grep -E '^(red|green|blue)=' | cmp -s - "$1"; }
ramp_differs() { ! ramp_is "$1"; }

keep_foreground_in_wine
xsetroot -solid "rgb:5a/7f/a8"
openbox >/dev/null 2>&1 & window_manager=$!
trap 'kill $window_manager 2>/dev/null || true; finish' EXIT
wait_until eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"

# Each scenario starts from the display's own ramp and the pointer in the middle of the
# screen, whatever a scenario before it on this server left.
[ -z "$probe" ] || xgamma -quiet -gamma 1
xdotool mousemove 960 540
if [ -n "$probe" ]; then
  "$probe" --vidmode | grep -E '^(red|green|blue)=' >"$work/captured"
  # What the program will set at the saved level, from the ramp it will capture.
  wine "$helpers/filter_ramp.exe" 20 | tr -d '\r' >"$work/level-20"
  wine "$helpers/filter_ramp.exe" 40 | tr -d '\r' >"$work/level-40"
fi
