#!/usr/bin/env bash
# Settings written wrongly by hand cost only themselves: with a line that cannot be read,
# smart adjustment as a text and a hotkey as a number, the saved level, the start-at-login
# choice, the installation's identifier and the other hotkeys all hold, no box is shown, and
# the first save keeps the file as it was beside it.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
settings="$XDG_CONFIG_HOME/tavimora/settings"
uid=4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB
mkdir -p "$XDG_CONFIG_HOME/tavimora"
printf '[%s]\n"pos"=dword:0000003c\n"autorun"=dword:00000000\n"smart"=1\n"uid"="%s"\n"currentversion"="2.0"\n"hotkey_up"=dword:00000001\n"hotkey_toggle"="Ctrl+Alt+End"\n' \
  'Software\应用程序向导生成的本地应用程序\Tavimora\Config' "$uid" >"$settings"
printf '"smart"="1"\n' >>"$settings"
cp "$settings" "$work/as-written"
start_program
wait_for_line "FilterOnTimer has been killed!!!"

status_is() { [ "$("$program" --status 2>/dev/null)" = "$1" ]; }
identity() { ramp | grep -q 'identity=yes'; }
wait_until "the saved level 60 was not read" status_is "level=60
filter=on
shown=screen"
expect_eq "$(xdotool search --onlyvisible --name '^Tavimora$' | wc -l)" "0" "error boxes"
expect_eq "$(grep -c 'line 4 cannot be read' "$log")" "1" "lines naming the unreadable line"
expect_eq "$(grep -c '^smart is ignored' "$log")" "1" "lines naming the mistyped smart"
expect_eq "$(grep -c '^hotkey_up is ignored' "$log")" "1" "lines naming the mistyped hotkey"
[ -e "$XDG_CONFIG_HOME/autostart/tavimora.desktop" ] && fail "the user's autorun 0 was overruled"

# The hotkeys after the mistyped one still work: one step weaker (the dial from 27 to 22, which
# reads as 58), then the switch.
xdotool key ctrl+alt+Next
wait_until "Ctrl+Alt+PageDown did not step the level" status_is "level=58
filter=on
shown=screen"
xdotool key ctrl+alt+End
wait_until "Ctrl+Alt+End did not switch the filter off" identity

# A second after the step the level is saved: the file as written is kept beside it first.
saved() { grep -q '"pos"=dword:0000003a' "$settings"; }
wait_until "level 58 was not saved" saved
kept=$(find "$XDG_CONFIG_HOME/tavimora" -name 'settings.broken-*')
[ -n "$kept" ] || fail "the file as written was not kept"
cmp -s "$kept" "$work/as-written" || fail "the kept file differs from the one written"
grep -q "\"uid\"=\"$uid\"" "$settings" || fail "the installation's identifier was lost"
grep -q '"autorun"=dword:00000000' "$settings" || fail "the start-at-login choice was lost"
terminate_program
echo "PASS settings by hand"
