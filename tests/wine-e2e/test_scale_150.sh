#!/usr/bin/env bash
# At a scale of 150 %: the ball, the mini panel, the full panel and the level display with
# their screenshots, and a request to close the main window.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
use_scale 1.5
read -r ball_x ball_y <<<"$(ball)"
read -r mini_left _ <<<"$(mini_panel_left)"
read -r full_left _ <<<"$(full_panel_left)"
start_program
check "the fade-in ends" wait_until has_line "FilterOnTimer has been killed!!!"
check "the ball is at the right edge" drawn_at "$ball_x" "$ball_y"
screenshot ball $((rest_left - 40)) "$top" 70 200
move_pointer "$ball_x" "$ball_y"
check "hovering the ball slides the mini panel out" wait_until drawn_at $((mini_left + 80)) $((top + 112))
sleep 0.2
screenshot mini-panel $((mini_left - 10)) "$top" 300 200
move_pointer $((mini_left + 78)) $((top + 126))
xdotool click 1
check "a click on its ball opens the full panel" wait_until drawn_at $((full_left + 180)) $((top + 330))
sleep 0.2
screenshot full-panel $((full_left - 10)) "$top" 360 480
move_pointer $((full_left + 200)) $((top + 126))
xdotool mousedown 1
move_pointer $((full_left + 150)) $((top + 127))
centre_x=$((logical_width / 2)) centre_y=$((logical_height / 2))
check "dragging the dial shows the level display" wait_until drawn_at "$centre_x" $((centre_y + 40))
screenshot level-display $((centre_x - 250)) $((centre_y - 200)) 500 400
xdotool mouseup 1
check "a request to close reaches the main window" wine "$helpers/close_main_window.exe"
check "... and the program ends with 0" ended_with "$program_pid" 0
if [ -n "$probe" ]; then
  check "... and the captured ramp is back" ramp_is "$work/captured"
fi
scenario_done
