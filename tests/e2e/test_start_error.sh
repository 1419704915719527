#!/usr/bin/env bash
# An error box of the start-up waits for the user on its own: the start goes on meanwhile (the
# first show runs once, the filter fades in), and a quit signal still puts the captured ramp
# back.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
# The start-with-login choice stored with the wrong type: the first show stops at reading it.
mkdir -p "$XDG_CONFIG_HOME/tavimora"
printf '[%s]\n"autorun"="1"\n' 'Software\应用程序向导生成的本地应用程序\Tavimora\Config' \
  >"$XDG_CONFIG_HOME/tavimora/settings"
"$program" 2>>"$log" &
program_pid=$!
pids+=("$program_pid")
box_shown() { [ -n "$(xdotool search --onlyvisible --name '^Tavimora$')" ]; }
wait_until "no error box" box_shown
sleep 1.5  # the fade-in and the full-screen check would have run several times by now
expect_eq "$(xdotool search --onlyvisible --name '^Tavimora$' | wc -l)" "1" "error boxes"
expect_eq "$(line_count 'formshow..degree:20')" "1" "runs of the first show"
filtered() { ramp | grep -q 'identity=no'; }
wait_until "the filter did not come while the box waits" filtered
terminate_program
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=yes" "ramp after SIGTERM"
echo "PASS start error"
