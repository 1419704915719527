#!/usr/bin/env bash
# Smart adjustment: by day the start leaves the filter off, at night after a clock set it
# fades in.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# On the equator where it is noon now the filter stays off; half a turn away it is night.
utc_minutes=$(( 10#$(date -u +%H) * 60 + 10#$(date -u +%M) ))
night_lon=$(( (540 - utc_minutes / 4) % 360 - 180 ))
day_lon=$(( (360 - utc_minutes / 4) % 360 - 180 ))
wine reg add "$settings_key" /v smart /t REG_DWORD /d 1 /f >/dev/null 2>&1
wine reg add "$settings_key" /v lat /t REG_SZ /d 0 /f >/dev/null 2>&1
wine reg add "$settings_key" /v lon /t REG_SZ /d "$day_lon" /f >/dev/null 2>&1
start_program
check "smart adjustment takes the place of the settings" \
  wait_until has_match '^smart place \(settings\): 0\.000000, '
sleep 1  # a fade-in would be over by now
check "... and by day the start leaves the filter off" \
  eval "! has_line 'FilterOnTimer has been killed!!!'"
if [ -n "$probe" ]; then
  check "... with the captured ramp" ramp_is "$work/captured"
fi
# Now the place is one where it is night, and the clock is said to have been set.
wine reg add "$settings_key" /v lon /t REG_SZ /d "$night_lon" /f >/dev/null 2>&1
wine "$helpers/broadcast_time_change.exe" >/dev/null 2>&1 || true
check "a clock set makes it look again: at night the filter fades in" \
  wait_until has_line "FilterOnTimer has been killed!!!"
if [ -n "$probe" ]; then
  check "... and the ramp is filtered" ramp_differs "$work/captured"
fi
check "a request to close ends it" wine "$helpers/close_main_window.exe"
check "... with 0" ended_with "$program_pid" 0
wine reg delete "$settings_key" /v smart /f >/dev/null 2>&1
scenario_done
