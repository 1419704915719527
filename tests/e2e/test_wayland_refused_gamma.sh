#!/usr/bin/env bash
# A compositor that takes an output's gamma control away (another client got it) and refuses
# it while that client holds it: the refusal is told once, --status names the output as
# refused, the program asks again with waits that grow, never in a loop, and once the other
# client lets go the output gets the level back and --status names it as shown.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"
start_desktop
start_compositor 256
compositor_pid=${pids[-1]}
start_program
level_20="table 1 red=64224 green=62258 blue=58981"
wait_for_compositor "$level_20"
expect_eq "$("$program" --status)" "level=20
filter=on
shown=WL-1" "status while the output shows the level"

kill -USR1 "$compositor_pid"  # another client takes the output's curves
wait_for_compositor "held 1"
wait_for_compositor "refused 1"  # asked again at once, and refused
wait_for_match "^The system refused the gamma ramps of display WL-1 "
expect_eq "$("$program" --status)" "level=20
filter=on
refused=WL-1" "status while the output is refused"

compositor_lines() { grep -cxF -- "$1" "$compositor_log" 2>/dev/null || true; }

# Asked again after a wait of 5 s, at the ramp check that follows.
asked_again() { [ "$(compositor_lines "refused 1")" -ge 2 ]; }
wait_within 30 "the program did not ask again" asked_again
expect_eq "$(compositor_lines "refused 1")" "2" "questions within the first wait"

kill -USR2 "$compositor_pid"  # the other client lets go
wait_for_compositor "let go 1"
level_back() { [ "$(compositor_lines "$level_20")" -ge 2 ]; }
wait_within 30 "the output given back never got the level again" level_back
wait_for_line "Display WL-1 shows the filter's gamma ramps again."
expect_eq "$("$program" --status)" "level=20
filter=on
shown=WL-1" "status once the output shows the level again"
expect_eq "$(grep -c 'refused the gamma ramps of display' "$log")" "1" "refusals told"
terminate_program
wait_for_compositor "ended 1"
echo "PASS wayland refused gamma"
