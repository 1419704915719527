#!/usr/bin/env bash
# Hover slides the mini panel out and back; a click on its ball opens the full panel with the
# card; dragging the dial shows the level display and changes the ramp; releasing over the
# dial saves the level.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
start_program
wait_for_line "FilterOnTimer has been killed!!!"

xdotool mousemove 1905 382
wait_for_left 1640
xdotool mousemove 1500 700
# Back at rest: the slide's last tick writes its line a tick after the window reached 1890.
wait_for_lines "timer: show float window" 2
expect_eq "$(window_position)" "1890 270" "resting place after the slide back"

xdotool mousemove 1905 382
wait_for_left 1640
xdotool mousemove 1718 396 click 1
wait_for_left 1580
sleep 0.3
expect_eq "$(window_position)" "1580 270" "full panel"
# The card under the top bar is drawn (white), and the panel stays open while in front.
card=$(pixel 1760 600)
[ "$card" != "$(pixel 1200 600)" ] || fail "the options card is not drawn"

before=$(ramp)
# Drag the dial's thumb from the left part of the track to the right part and release there.
xdotool mousemove 1700 396 mousedown 1
for x in 1720 1740 1760 1780 1800 1820; do xdotool mousemove "$x" 397; sleep 0.05; done
# The level display shows its plate in the middle of the screen.
level_display_shown() { [ "$(pixel 960 580)" != "$(pixel 960 900)" ]; }
wait_until "the level display is not shown" level_display_shown
xdotool mouseup 1
wait_for_match '^SavePercent:[0-9]+$'
[ "$(ramp)" != "$before" ] || fail "the ramp did not change"
grep -q '"pos"=dword:' "$XDG_CONFIG_HOME/tavimora/settings" || fail "pos not saved"
echo "PASS panels"
