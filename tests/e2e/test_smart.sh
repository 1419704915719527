#!/usr/bin/env bash
# Smart adjustment: turned on at a place where it is night now, the filter fades in; the
# choice survives a restart; at a place where it is day the start leaves the filter off.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop

# Where the sun stands at its lowest now: on the equator, half a turn of the earth from the
# longitude under the sun. Where it is noon now lies opposite.
utc_minutes=$(( 10#$(date -u +%H) * 60 + 10#$(date -u +%M) ))
night_lon=$(( (540 - utc_minutes / 4) % 360 - 180 ))
day_lon=$(( (360 - utc_minutes / 4) % 360 - 180 ))
config_key='Software\应用程序向导生成的本地应用程序\Tavimora\Config'
settings="$XDG_CONFIG_HOME/tavimora/settings"
mkdir -p "$XDG_CONFIG_HOME/tavimora"
printf '[%s]\n"pos"=dword:00000028\n"lat"="0"\n"lon"="%s"\n' "$config_key" "$night_lon" >"$settings"

start_program
wait_for_line "FilterOnTimer has been killed!!!"
level40=$(ramp | cut -d' ' -f1-3)
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=no" "ramp after the fade-in"

# The filter switched off by hand on the mini panel.
xdotool mousemove 1905 382
wait_for_left 1640
read -r left top < <(window_position)
xdotool mousemove $((left + 192)) $((top + 120)) click 1
wait_until "the filter switch did not turn the filter off" \
  sh -c "\"$gamma_tool\" | grep -q identity=yes"

# The full panel with its card: a click on the mini panel's ball.
xdotool mousemove $((left + 78)) $((top + 127)) click 1
wait_for_left 1580
read -r left top < <(window_position)
# The smart switch: the card at (-83, 83), the list at (113, 95) on it, the switch at
# (199, 97) in the list, 43 x 29.
kills_before=$(line_count "FilterOnTimer has been killed!!!")
xdotool mousemove $((left - 83 + 113 + 199 + 21)) $((top + 83 + 95 + 97 + 14)) click 1
wait_for_line "SmartOn"
wait_for_match "^smart place \(settings\): 0\.000000, "
wait_for_lines "FilterOnTimer has been killed!!!" $((kills_before + 1))
expect_eq "$(ramp | cut -d' ' -f1-3)" "$level40" "ramp after smart adjustment at night"
grep -qF '"smart"=dword:00000001' "$settings" || fail "smart not stored"
terminate_program

# Started again: the switch is still on, and at night the filter fades in as always.
: >"$log"
start_program
wait_for_match "^smart place \(settings\): 0\.000000, "
wait_for_line "FilterOnTimer has been killed!!!"
expect_eq "$(ramp | cut -d' ' -f1-3)" "$level40" "ramp at night after a restart"
terminate_program

# Where it is day, the start leaves the filter off.
sed -i "s/\"lon\"=\"[-0-9]*\"/\"lon\"=\"$day_lon\"/" "$settings"
: >"$log"
start_program
wait_for_match "^smart place \(settings\): 0\.000000, "
sleep 1  # a fade-in would have ended by now
expect_eq "$(line_count 'FilterOnTimer has been killed!!!')" "0" "fade-ins by day"
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=yes" "ramp by day"
terminate_program
echo "PASS smart"
