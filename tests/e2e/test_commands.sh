#!/usr/bin/env bash
# Commands of a later start: --level changes the running program's ramp, --status reads it
# back, --off, --on and --toggle act as the switch does, and a bad argument changes nothing.
# A command whose save fails shows the error in a box that holds nothing up: the program stays
# alive and answers the next command. Without a running program --status says so and ends
# with 3, and --level starts it.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop

# Runs the program with a command; sets $out, $err and $status.
command_run() {
  status=0
  out=$(timeout 20 "$program" "$@" 2>"$work/command.err") || status=$?
  err=$(cat "$work/command.err")
}
top_of_ramp() { ramp | cut -d' ' -f1-3; }
ramp_is() { [ "$(top_of_ramp)" = "$1" ]; }
level_60="red=61602 green=55704 blue=45874"
level_20="red=64224 green=62258 blue=58981"

start_program
wait_for_line "FilterOnTimer has been killed!!!"
command_run --status
expect_eq "$status/$out/$err" "0/level=20
filter=on
shown=screen/" "--status after the start"

command_run --level 60
expect_eq "$status/$out/$err" "0//" "--level 60"
wait_until "the ramp did not reach level 60" ramp_is "$level_60"
wait_for_line "SavePercent:60"
grep -q '"pos"=dword:0000003c' "$XDG_CONFIG_HOME/tavimora/settings" || fail "level 60 not saved"
command_run --status
expect_eq "$out" "level=60
filter=on
shown=screen" "--status after --level 60"

lines_before=$(wc -l <"$log")
for bad in "--level 140" "--level x" "--bright" "--on --off"; do
  # shellcheck disable=SC2086 # the words are the arguments
  command_run $bad
  expect_eq "$status" "2" "exit status of $bad"
  expect_eq "$out" "" "standard output of $bad"
  grep -q '^用法：tavimora \[选项\]$' <<<"$err" || fail "$bad printed no usage: $err"
done
expect_eq "$(top_of_ramp)" "$level_60" "ramp after the bad arguments"
expect_eq "$(wc -l <"$log")" "$lines_before" "lines of the running program after bad arguments"

command_run --off
expect_eq "$status" "0" "exit status of --off"
identity() { ramp | grep -q 'identity=yes'; }
wait_until "the ramp did not go back to the display's own" identity
command_run --status
expect_eq "$out" "level=60
filter=off
shown=screen" "--status after --off"
command_run --toggle
expect_eq "$status" "0" "exit status of --toggle"
wait_until "the fade-in did not reach level 60 again" ramp_is "$level_60"
command_run --status
expect_eq "$out" "level=60
filter=on
shown=screen" "--status after --toggle"

# The settings cannot be saved: a file stands where their folder was.
mv "$XDG_CONFIG_HOME/tavimora" "$work/settings-aside"
echo "not a folder" >"$XDG_CONFIG_HOME/tavimora"
command_run --level 45
expect_eq "$status" "0" "exit status of --level 45 whose save fails"
box_shown() { [ -n "$(xdotool search --onlyvisible --name '^Tavimora$')" ]; }
wait_until "no error box for the failed save" box_shown
command_run --status
expect_eq "$status/$out" "0/level=45
filter=on
shown=screen" "--status while the error box waits"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after the failed save"
command_run --level 60
wait_until "the ramp did not reach level 60 after the failed save" ramp_is "$level_60"
rm "$XDG_CONFIG_HOME/tavimora"
mv "$work/settings-aside" "$XDG_CONFIG_HOME/tavimora"

terminate_program
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=yes" "ramp after the program ended"
command_run --status
expect_eq "$status/$out" "3/Tavimora 没有在运行。" "--status without a running program"

# Without a running program the command starts it, and it acts once it is up.
"$program" --level 20 2>>"$log" &
program_pid=$!
pids+=("$program_pid")
wait_for_line "SavePercent:20"
wait_until "the started program did not set level 20" ramp_is "$level_20"
command_run --status
expect_eq "$out" "level=20
filter=on
shown=screen" "--status of the program started by --level 20"
terminate_program
echo "PASS commands"
