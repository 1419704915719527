#!/usr/bin/env bash
# The mini panel on hover, the full panel on a click, and a drag of the dial: the ramp, the
# level display and the level saved on release; screenshots of each.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_to_rest
read -r ball_x ball_y <<<"$(ball)"
move_pointer "$ball_x" "$ball_y"
read -r mini_left _ <<<"$(mini_panel_left)"
check "hovering the ball slides the mini panel out" wait_until drawn_at $((mini_left + 80)) $((top + 112))
sleep 0.2  # the slide's last tick
screenshot mini-panel $((mini_left - 10)) "$top" 300 200
read -r full_left _ <<<"$(full_panel_left)"
move_pointer $((mini_left + 78)) $((top + 126))
xdotool click 1
check "a click on its ball opens the full panel" wait_until drawn_at $((full_left + 180)) $((top + 330))
sleep 0.2
screenshot full-panel $((full_left - 10)) "$top" 360 480
move_pointer $((full_left + 120)) $((top + 126))
xdotool mousedown 1
for dx in 140 160 180 200 220 240; do
  move_pointer $((full_left + dx)) $((top + 127))
  sleep 0.05
done
centre_x=$((logical_width / 2)) centre_y=$((logical_height / 2))
check "dragging the dial shows the level display" wait_until drawn_at "$centre_x" $((centre_y + 40))
screenshot level-display $((centre_x - 250)) $((centre_y - 200)) 500 400
if [ -n "$probe" ]; then
  check "... and changes the ramp" wait_until ramp_differs "$work/captured"
  check "... away from level 20" ramp_differs "$work/level-20"
fi
xdotool mouseup 1
check "releasing it saves the level" wait_until has_match '^SavePercent:[0-9]+$'
saved=$(debug_lines | sed -n 's/^SavePercent:\([0-9]*\)$/\1/p' | tail -n 1)
check "... as pos in the registry" equals "$(reg_value "$settings_key" pos)" "$(printf '0x%x' "${saved:-0}")"
stop_program
scenario_done
