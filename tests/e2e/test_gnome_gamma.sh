#!/usr/bin/env bash
# On GNOME's Wayland desktop (a compositor without wlroots' gamma control, and GNOME's display
# configuration on the session bus, here a fake one) each level reaches every CRTC through
# the service at each one's own length; a ramp the desktop's own colour manager writes
# is undone, a kill and a restart filter nothing twice, and SIGTERM puts the own ramps back.
# The session bus is found where systemd keeps the user's own, without its name. A command
# answers as on any desktop, without a word about the desktop's gamma path.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"
# shellcheck source=gnome_lib.sh
source "$(dirname "$0")/gnome_lib.sh"
start_desktop

start_gnome_service
# As in a systemd user session, the user's bus is where it is kept and named nowhere.
unset DBUS_SESSION_BUS_ADDRESS
start_compositor --no-gamma 256

identity="red=65535 green=65535 blue=65535"
level_20="red=64224 green=62258 blue=58981"
both_at() { [ "$(service Top 60)" = "$1" ] && [ "$(service Top 61)" = "$1" ]; }
start_program
wait_for_line "The screens' colours go through GNOME's display configuration."
wait_until "the CRTCs never showed level 20" both_at "$level_20"
expect_eq "$(ramp | grep -o 'identity=[a-z]*')" "identity=yes" "the X server's ramp"

service WriteIdentity 61  # the desktop's colour manager writes its own ramp
undone() { [ "$(service Top 61)" = "$level_20" ]; }
wait_until "the foreign ramp was not undone" undone

service ChangeMonitors  # a new configuration: a new serial
"$program" --level 50 >/dev/null
wait_until "the CRTCs never showed level 50" both_at "red=62258 green=57343 blue=49151"
out=$("$program" --status 2>"$work/command.err")
expect_eq "$out/$(cat "$work/command.err")" "level=50
filter=on
shown=DP-1,DP-0/" "--status and its diagnostic lines: the CRTCs by their outputs' names"
"$program" --level 20 >/dev/null

kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
expect_eq "$(service Top 60)" "$level_20" "GNOME keeps the ramp of a killed program"
: >"$log"
start_program
wait_for_line "FilterOnTimer has been killed!!!"
expect_eq "$(service Top 60) $(service Top 61)" "$level_20 $level_20" \
  "level 20 after a kill and a restart"

terminate_program
expect_eq "$(service Top 60) $(service Top 61)" "$identity $identity" "own ramps after SIGTERM"
echo "PASS gnome gamma"
