#!/usr/bin/env bash
# On two screens the ball rests half on the primary screen's right edge wherever that screen
# lies, left, right, above or below the other, and nothing of the program shows on the other
# one, the panels and the level display included. The full-screen check counts only a window
# over the primary screen. When another output becomes primary while the program runs, or the
# other goes off and the primary one moves into its place, the ball moves to the new edge.
# shellcheck disable=SC2034  # read by lib.sh
e2e_server=xorg-dummy
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
add_output DUMMY1 1280x720 --right-of DUMMY0

run_program() {
  : >"$log"
  start_program
}
stop_program() {
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
}

# The rectangles of the primary output $1 and of the other one $2 (if given), as "W H X Y".
use_screens() {
  read -r pw ph px py <<<"$(output_rect "$1")"
  [ -n "$pw" ] || fail "output $1 is not on"
  other=
  [ -z "${2:-}" ] && return
  other=$(output_rect "$2")
  [ -n "$other" ] || fail "output $2 is not on"
}
nothing_on_other() {
  [ -z "$other" ] && return
  # shellcheck disable=SC2086
  shows_nothing_in $other || fail "something of the program shows on the other screen ($1)"
}
# The ball at rest: its left half at the primary screen's right edge, a quarter down.
expect_resting() {
  wait_for_left $((px + pw - 30))
  expect_eq "$(window_position)" "$((px + pw - 30)) $((py + ph / 4))" "resting place ($1)"
  shows_nothing_in 30 "$ph" $((px + pw - 30)) "$py" && fail "the ball is not seen ($1)"
  nothing_on_other "$1, at rest"
}

# Primary on the left, the other screen on its right: the ball, the mini panel and the full
# panel stop at the seam.
xrandr --output DUMMY0 --primary
use_screens DUMMY0 DUMMY1
run_program
expect_resting "primary left"
xdotool mousemove $((px + pw - 15)) $((py + ph / 4 + 112))
wait_for_left $((px + pw - 280))
nothing_on_other "mini panel"
timeout 10 "$program" 2>/dev/null || fail "second start ended with status $?"
wait_for_left $((px + pw - 280 - 360))
nothing_on_other "full panel"

# The other output becomes primary while the program runs.
xrandr --output DUMMY1 --primary
use_screens DUMMY1 DUMMY0
wait_for_line "screen changed..left=1250 top=180"
xdotool mousemove $((px + 10)) $((py + 10))
expect_resting "after the primary output changed"

# The other output goes off and the primary one moves into its place, in one change.
xrandr --output DUMMY0 --off
expect_eq "$(output_rect DUMMY1)" "1280 720 0 0" "the primary output's place with the other off"
use_screens DUMMY1
wait_for_left 1250
expect_resting "after the other output went off"
xrandr --output DUMMY0 --auto --left-of DUMMY1 --primary
use_screens DUMMY0 DUMMY1
expect_resting "with the first output back as primary"
stop_program

# Primary on the right: the program's 0, 0 is the primary screen's corner, not the desktop's.
xrandr --output DUMMY1 --pos 0x0 --output DUMMY0 --pos 1280x0 --primary
use_screens DUMMY0 DUMMY1
run_program
expect_match() { has_match "$1" || fail "no line matching \"$1\""; }
expect_match "^FormCreate Left=1890$"
expect_resting "primary right"
# A window over the other screen only is no full-screen program; one over the primary is.
xmessage -geometry 300x100+100+100 "a window of the user" 2>/dev/null &
user_pid=$!
pids+=("$user_pid")
user_window() { xdotool search --onlyvisible --class xmessage 2>/dev/null | head -n 1; }
user_window_shown() { [ -n "$(user_window)" ]; }
wait_until "the user's window never appeared" user_window_shown
user=$(user_window)
ball_shown() { [ -n "$(xdotool search --onlyvisible --name '^TavimoraForm$')" ]; }
ball_hidden() { ! ball_shown; }
xdotool windowactivate "$user" windowsize "$user" 1320 760 windowmove "$user" -20 -20
sleep 1.2  # two full-screen checks
ball_shown || fail "a window over the other screen hid the ball"
xdotool windowsize "$user" 1960 1120 windowmove "$user" $((px - 20)) -20
wait_until "the ball stayed over a window covering the primary screen" ball_hidden
xdotool windowsize "$user" 300 100 windowmove "$user" 100 100
wait_until "the ball did not come back" ball_shown
kill "$user_pid"
# The full panel and the level display, in the middle of the primary screen, while the dial
# is dragged.
timeout 10 "$program" 2>/dev/null || fail "second start ended with status $?"
wait_for_left $((px + 1530))
xdotool mousemove $((px + 1650)) 396 mousedown 1
for x in 1670 1690 1710 1730 1750 1770; do xdotool mousemove $((px + x)) 397; sleep 0.05; done
level_display_shown() { [ "$(pixel $((px + 960)) 580)" != "$(pixel $((px + 960)) 900)" ]; }
wait_until "the level display is not shown in the middle of the primary screen" level_display_shown
nothing_on_other "full panel and level display"
xdotool mouseup 1
stop_program

# Primary above the other screen, and below it.
xrandr --output DUMMY1 --pos 0x1080 --output DUMMY0 --pos 0x0 --primary
use_screens DUMMY0 DUMMY1
run_program
expect_resting "primary above"
stop_program
xrandr --output DUMMY1 --pos 0x0 --output DUMMY0 --pos 0x720 --primary
use_screens DUMMY0 DUMMY1
run_program
expect_resting "primary below"
stop_program

# No output is primary: the first one that is on counts, wherever it lies.
xrandr --output DUMMY1 --pos 0x0 --output DUMMY0 --pos 1280x0 --noprimary
use_screens DUMMY0 DUMMY1
run_program
expect_resting "no primary output"
stop_program

echo "PASS primary screen"
