#!/usr/bin/env bash
# The first start in a fresh prefix: its debug lines, the ball at the right edge, the fade-in
# to the saved level on the X server's ramp and the registry values; a screenshot of the ball.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_program
check "the start-up lines come in order" wait_until has_line "value:-81"
debug_lines | head -n 10 >"$work/start-up"
check "... and are the lines of a first start at level 20" diff - "$work/start-up" <<'LINES'
FormCreate Left=1890
show float window
LoadPercent pos not exist!!!
formcreate..degree:20
formcreate..LoadPercent:20
LoadPercent pos not exist!!!
formshow..degree:20
temp:20.000000
temp1:54.000000
value:-81
LINES
check "the fade-in ends" wait_until has_line "FilterOnTimer has been killed!!!"
read -r ball_x ball_y <<<"$(ball)"
check "the ball is at the right edge" drawn_at "$ball_x" "$ball_y"
check "... with its left half only on the screen" bare_at $((rest_left - 5)) "$ball_y"
screenshot ball $((rest_left - 40)) "$top" 70 200
if [ -n "$probe" ]; then
  check "the ramp is level 20's" ramp_matches "$work/level-20"
fi
check "the registry holds the version that ran" equals "$(reg_value "$settings_key" currentversion)" 2.0
check "... and an installation identifier" eval "reg_value '$settings_key' uid |
  grep -qxE '[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}'"
check "... but no level yet" lacks_value "$settings_key" pos
check "... and no start-with-Windows choice yet" lacks_value "$settings_key" autorun
check "the program starts with Windows" has_value "$run_key" tavimora
stop_program
scenario_done
