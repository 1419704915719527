#!/usr/bin/env bash
# A Wayland desktop whose compositor lets no program change the screens' colours: one box says
# so, the program ends with 0 once it is closed, and nothing is left behind: no ball, no lock or
# socket, no settings, no capture, the X server's ramp untouched. A command is no start: --status
# says that nothing runs, as on any desktop, and shows no box.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"
start_desktop
start_compositor --no-gamma 256
"$program" 2>>"$log" &
program_pid=$!
pids+=("$program_pid")
box() { xdotool search --onlyvisible --name '^Tavimora$' 2>/dev/null | head -n 1; }
box_shown() { [ -n "$(box)" ]; }
wait_until "no box" box_shown
wait_for_match "^This Wayland compositor lets no program change the screens' colours"
expect_eq "$(main_window | wc -l)" "0" "the ball's windows"
xdotool windowactivate --sync "$(box)" key Return
status=0
wait "$program_pid" || status=$?
expect_eq "$status" "0" "exit status once the box is closed"
# The runtime folder holds only the compositor's socket and its lock.
expect_eq "$(find "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" -mindepth 1 -not -name 'tavimora-test-0*')" "" \
  "files left behind"
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=yes" "the X server's ramp"

status=0
out=$(timeout 20 "$program" --status 2>"$work/command.err") || status=$?
expect_eq "$status/$out/$(cat "$work/command.err")" "3/Tavimora 没有在运行。/" \
  "--status without a running copy"
expect_eq "$(box | wc -l)" "0" "boxes of --status"
echo "PASS wayland without gamma"
