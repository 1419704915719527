#!/usr/bin/env bash
# The global hotkeys: Ctrl+Alt+PageUp and PageDown step the level as the steppers do, with
# NumLock on as well as off, the level is saved a second after the keys are let go, and
# Ctrl+Alt+End switches the filter off and on as the mini panel's switch does.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
start_program
wait_for_line "FilterOnTimer has been killed!!!"

status_is() { [ "$("$program" --status 2>/dev/null)" = "$1" ]; }
saved_is() { grep -q "\"pos\"=dword:$1" "$XDG_CONFIG_HOME/tavimora/settings" 2>/dev/null; }
identity() { ramp | grep -q 'identity=yes'; }
filtered() { ramp | grep -q 'identity=no'; }

# Level 20 is the dial at -81; one step of 5 turns it to -76, which reads as 21.
xdotool key ctrl+alt+Prior
wait_until "Ctrl+Alt+PageUp did not step the level to 21" status_is "level=21
filter=on
shown=screen"
wait_until "level 21 was not saved" saved_is 00000015

# NumLock on: the combination is still ours. -76 less two steps is -86, which reads as 18.
xdotool key Num_Lock
xdotool key ctrl+alt+Next
xdotool key ctrl+alt+Next
xdotool key Num_Lock
wait_until "Ctrl+Alt+PageDown did not step the level to 18" status_is "level=18
filter=on
shown=screen"
wait_until "level 18 was not saved" saved_is 00000012

xdotool key ctrl+alt+End
wait_until "Ctrl+Alt+End did not switch the filter off" identity
wait_until "--status does not say the filter is off" status_is "level=18
filter=off
shown=screen"
xdotool key ctrl+alt+End
wait_until "Ctrl+Alt+End did not switch the filter on again" filtered
wait_for_lines "FilterOnTimer has been killed!!!" 2
has_match "cannot be used" && fail "a hotkey was not taken"
terminate_program
echo "PASS hotkeys"
