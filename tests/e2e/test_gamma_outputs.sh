#!/usr/bin/env bash
# Two monitors: each is filtered at the saved level from its own ramp; an output switched on
# while the program runs gets the level, a mode change keeps it, one switched off and on again
# is not filtered twice, and SIGTERM puts every monitor's own ramp back.
e2e_server=xorg-dummy
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
add_output DUMMY1 1280x720 --right-of DUMMY0
# A calibration of the second monitor's own, so that a ramp taken from the first shows.
xrandr --output DUMMY1 --gamma 0.8:0.9:1.1 --brightness 0.9
own=$(ramp)
at_20=$("$gamma_tool" --level 20)
[ "$(wc -l <<<"$own")" = 2 ] || fail "two CRTCs expected, got: $own"

start_program
wait_for_line "FilterOnTimer has been killed!!!"
expect_eq "$(ramp)" "$at_20" "both monitors at level 20, each from its own ramp"

# A third monitor, switched on now, shows the driver's first ramp, as the first did at the start.
add_output DUMMY2 640x480 --right-of DUMMY1
third_at_20="$(head -n 1 <<<"$at_20" | sed 's/ crtc=.*//')"
third_is_filtered() {
  [ "$(ramp | sed -n '3s/ crtc=.*//p')" = "$third_at_20" ]
}
wait_until "the monitor switched on did not get level 20" third_is_filtered
at_20_with_third=$(ramp)

add_output DUMMY1 1024x768 --right-of DUMMY0
xrandr --output DUMMY2 --right-of DUMMY1
shows_level_20_everywhere() { [ "$(ramp)" = "$at_20_with_third" ]; }
wait_until "the level after a mode change is not level 20 on every monitor" shows_level_20_everywhere

# Off and on again: the CRTC still shows level 20 of its own ramp, which is no ramp of its own.
xrandr --output DUMMY2 --off
sleep 0.5
add_output DUMMY2 640x480 --right-of DUMMY1
wait_until "a monitor back on does not show level 20 of its own ramp" shows_level_20_everywhere

terminate_program
expect_eq "$(ramp | head -n 2)" "$own" "the monitors' own ramps after SIGTERM"
echo "PASS gamma outputs"
