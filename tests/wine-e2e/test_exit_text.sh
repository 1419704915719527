#!/usr/bin/env bash
# The exit text on the options card of the full panel that a second start opened ends the
# program with 0 and puts the captured ramp back.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_to_rest
# Under Wine the end of the first second start takes the foreground from the panel it brought
# forward, which then slides back to rest; a request that comes during that slide finds the
# panel still open and only raises it. So one second start goes first, and its panel comes to
# rest before the one whose panel is used.
timeout 30 wine "$program" >/dev/null 2>&1 || true
wait_until drawn_at $((rest_left - 360 + 180)) $((top + 126)) || true
wait_until at_rest || true
timeout 30 wine "$program" >/dev/null 2>&1 || true
exit_left=$((rest_left - 360))
check "a second start opens the full panel" wait_until drawn_at $((exit_left + 180)) $((top + 126))
# The ball on the top bar shows the options card, whose list holds the exit text.
move_pointer $((exit_left + 80)) $((top + 131))
xdotool click 1
sleep 0.3
move_pointer $((exit_left + 128)) $((top + 247))
xdotool click 1
check "the exit text ends the program with 0" ended_with "$program_pid" 0
if [ -n "$probe" ]; then
  check "... and the captured ramp is back" ramp_is "$work/captured"
fi
scenario_done
