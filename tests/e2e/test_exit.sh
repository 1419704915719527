#!/usr/bin/env bash
# The exit text and SIGTERM both put the captured ramp back and end with status 0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
start_program
wait_for_line "FilterOnTimer has been killed!!!"
[ "$(ramp | grep -o 'identity=[a-z]*')" = "identity=no" ] || fail "the filter is not on"
# Open the full panel with the card from the tray's right button, as a user would
# (here through a second start, then a click on the top bar's ball for the card).
"$program" 2>/dev/null
wait_for_left 1530
# The ball on the top bar: at (47, 98) in the window, 67 x 66.
xdotool mousemove $((1530 + 80)) $((270 + 131)) click 1
sleep 0.3
# The exit text: the options list sits at (30, 178), the text at (58, 62) in it.
xdotool mousemove $((1530 + 30 + 58 + 40)) $((270 + 178 + 62 + 7)) click 1
status=0
wait "$program_pid" || status=$?
expect_eq "$status" "0" "exit status after the exit text"
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=yes" "ramp after the exit text"

: >"$log"
start_program
wait_for_line "FilterOnTimer has been killed!!!"
terminate_program
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=yes" "ramp after SIGTERM"

# Without a session bus nothing of ours stays behind: no bus is launched for the program's
# looks for the desktop's services (the tray's watcher, the accessibility bus). A bus that an
# earlier program on a display of the same number left is not ours: only those that come while
# the program runs count.
launched_for_us() {
  local pid
  for pid in $(pgrep -f 'dbus-(launch|daemon)' || true); do
    grep -qxF "$pid" <<<"$buses_before" && continue
    grep -qzx "DISPLAY=$DISPLAY" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}
buses_before=$(pgrep -f 'dbus-(launch|daemon)' || true)
: >"$log"
(unset DBUS_SESSION_BUS_ADDRESS; exec "$program" 2>>"$log") &
program_pid=$!
pids+=("$program_pid")
wait_for_line "FilterOnTimer has been killed!!!"
terminate_program
left=$(launched_for_us)
[ -z "$left" ] || { kill $left 2>/dev/null || true; fail "left behind: $left"; }
echo "PASS exit"
