#!/usr/bin/env bash
# A crash that ends the Wine server too and the next start's recovery of the kept capture,
# another program's reset of the ramp put back, and a request to close the main window.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# The program is the last Wine program: killed, it takes the Wine server along, and with it
# whatever lived only as long as the server. The kept capture must outlive both.
wine reg add "$settings_key" /v pos /t REG_DWORD /d 40 /f >/dev/null 2>&1
start_program
check "the fade-in ends" wait_until has_line "FilterOnTimer has been killed!!!"
if [ -n "$probe" ]; then
  check "the ramp is level 40's" ramp_matches "$work/level-40"
fi
check "the capture is kept in the registry" has_value "$capture_key" "captured ramp"
kill -9 "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
if [ -n "$probe" ]; then
  check "a killed program leaves level 40 behind" ramp_matches "$work/level-40"
fi
start_program
check "the next start knows the tint as its own level" \
  wait_until has_line "display keeps a filtered ramp from an earlier run; restoring its capture"
check "... and fades in" wait_until has_line "FilterOnTimer has been killed!!!"
if [ -n "$probe" ]; then
  check "... to level 40 of the display's own ramp, not of the tint" ramp_matches "$work/level-40"
  xgamma -quiet -gamma 1
  check "another program's identity ramp arrives" wait_until ramp_is "$work/captured"
  check "... and the level is back within the check's 5 s" wait_until ramp_matches "$work/level-40"
  check "... with one line" \
    has_match '^Something else changed the gamma ramp of display [^;]+; setting level 40 again\.$'
fi
check "a request to close ends it" wine "$helpers/close_main_window.exe"
check "... with 0" ended_with "$program_pid" 0
if [ -n "$probe" ]; then
  check "... and the display's own ramp is back exactly" ramp_is "$work/captured"
fi
check "... and nothing of the capture is left" lacks_value "$capture_key" "captured ramp"
scenario_done
