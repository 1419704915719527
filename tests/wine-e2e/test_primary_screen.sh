#!/usr/bin/env bash
# A second screen made primary while the program runs: the ball moves to its right edge;
# screenshots of the ball before and after.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
use_scale 1
# shellcheck source=../xrandr-outputs.sh
source "$(dirname "$0")/../xrandr-outputs.sh"
add_output DUMMY1 1280x720 --right-of DUMMY0 >/dev/null
# Wine reads the screens as the server's last full query of them left them.
xrandr >/dev/null
start_program
check "the fade-in ends" wait_until has_line "FilterOnTimer has been killed!!!"
read -r ball_x ball_y <<<"$(ball)"
check "the ball rests at the first screen's right edge" wait_until drawn_at "$ball_x" "$ball_y"
screenshot primary-before $((rest_left - 40)) "$top" 70 200
xrandr --output DUMMY1 --primary
xrandr >/dev/null
# The new primary screen is 1280 x 720 and lies right of the first, at 1920 on the server.
check "the program hears of it" wait_until has_line "screen changed..left=1250 top=180"
check "the ball rests at the new primary screen's right edge" \
  wait_until drawn_at $((1920 + 1250 + 15)) $((180 + 112))
check "... and is gone from the old one" bare_at "$ball_x" "$ball_y"
shots_left=$((1920 + 1250 - 40))
screenshot primary-after "$shots_left" 180 70 200
xrandr --output DUMMY0 --primary --output DUMMY1 --off
stop_program
scenario_done
