#!/usr/bin/env bash
# In a Wayland session whose compositor offers wlroots' gamma control, every level reaches every
# output through it, resampled to each output's length, and the X server's ramp stays as it
# is; the controls end with the program.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"
start_desktop
start_compositor 256 1024
start_program
level_20="red=64224 green=62258 blue=58981"
wait_for_compositor "table 1 $level_20"
wait_for_compositor "table 2 $level_20"
wait_for_line "The screens' colours go through the Wayland compositor's gamma control."
expect_eq "$(main_window | wc -l)" "1" "the ball's X11 window"
"$program" --level 50 >/dev/null
wait_for_compositor "table 1 red=62258 green=57343 blue=49151"
wait_for_compositor "table 2 red=62258 green=57343 blue=49151"
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=yes" "the X server's ramp"
expect_eq "$(grep -c '^control ' "$compositor_log")" "2" "controls given"
terminate_program
wait_for_compositor "ended 1"
wait_for_compositor "ended 2"
echo "PASS wayland gamma"
