#!/usr/bin/env bash
# The command line: --status, --level, bad arguments and --off, with and without a running
# program.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
use_scale 1
# run_command ARGUMENT...: tavimora.exe with these arguments; its output in $work/out and
# $work/err, its exit status in $command_status.
run_command() {
  command_status=0
  timeout 30 wine "$program" "$@" >"$work/out" 2>"$work/err" || command_status=$?
  tr -d '\r' <"$work/out" >"$work/out.lf" && mv "$work/out.lf" "$work/out"
}
status_is() { run_command --status && [ "$command_status" = 0 ] && diff -q - "$work/out" >/dev/null <<<"$1"; }
run_command --status
check "--status without a running program ends with 3" equals "$command_status" 3
check "... and says it is not running" grep -qxF "Tavimora 没有在运行。" "$work/out"
if [ -n "$probe" ]; then
  # From the captured ramp, before the program filters it.
  wine "$helpers/filter_ramp.exe" 60 | tr -d '\r' >"$work/level-60"
fi
start_program
check "the fade-in ends" wait_until has_line "FilterOnTimer has been killed!!!"
run_command --level 60
check "--level 60 goes to the running program and ends with 0" equals "$command_status" 0
if [ -n "$probe" ]; then
  check "... which sets the ramp of level 60" wait_until ramp_matches "$work/level-60"
fi
# The display's device name under Wine.
shown=$'shown=\\\\.\\DISPLAY1'
check "--status prints the level, the filter and the display back" \
  status_is $'level=60\nfilter=on\n'"$shown"
for bad in "--level 140" "--level x" "--bogus"; do
  run_command $bad
  check "$bad ends with 2" equals "$command_status" 2
  check "... with the usage" grep -qF "用法：tavimora" "$work/err"
done
check "... and changes nothing" status_is $'level=60\nfilter=on\n'"$shown"
if [ -n "$probe" ]; then
  check "... nor the ramp" ramp_matches "$work/level-60"
fi
# The hotkeys are not tried here: Wine tells of a registered combination (WM_HOTKEY) only for
# keys that the X server gives one of its windows, and xdotool's keys reach none of the
# program's windows on this server. The Win32 tests press them through SendInput.
run_command --off
check "--off ends with 0" equals "$command_status" 0
check "... and switches the filter off" status_is $'level=60\nfilter=off\n'"$shown"
if [ -n "$probe" ]; then
  check "... with the captured ramp" wait_until ramp_is "$work/captured"
fi
check "a request to close ends it" wine "$helpers/close_main_window.exe"
check "... with 0" ended_with "$program_pid" 0
scenario_done
