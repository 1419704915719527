#!/usr/bin/env bash
# Two monitors: after the machine wakes from sleep (logind's PrepareForSleep(false), here from
# a fake logind on a private system bus) both get the level again, each from its own ramp; a
# kill and a restart filter neither twice, and SIGTERM puts both monitors' own ramps back.
e2e_server=xorg-dummy
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
add_output DUMMY1 1280x720 --right-of DUMMY0
xrandr --output DUMMY1 --gamma 1.2:1.0:0.9
own=$(ramp)
at_20=$("$gamma_tool" --level 20)

# Debian's own Python, where python3-dbusmock lives.
python=/usr/bin/python3
bus_address=$(dbus-daemon --config-file=/usr/share/dbus-1/session.conf --fork \
  --print-address=1 --print-pid=3 3>"$work/bus.pid")
pids+=("$(cat "$work/bus.pid")")
export DBUS_SYSTEM_BUS_ADDRESS=$bus_address
"$python" -m dbusmock --system --template logind >/dev/null 2>&1 &
pids+=($!)
logind_on_bus() {
  "$python" -c 'import dbus, sys
sys.exit(0 if dbus.SystemBus().name_has_owner("org.freedesktop.login1") else 1)' 2>/dev/null
}
wait_until "the fake logind did not come onto the private bus" logind_on_bus
# Sends logind's PrepareForSleep with $1 (True: going to sleep, False: woken up).
prepare_for_sleep() {
  "$python" -c 'import dbus, sys
logind = dbus.SystemBus().get_object("org.freedesktop.login1", "/org/freedesktop/login1")
logind.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                  [dbus.Boolean(sys.argv[1] == "True")], dbus_interface="org.freedesktop.DBus.Mock")' "$1"
}

start_program
wait_for_line "FilterOnTimer has been killed!!!"
expect_eq "$(ramp)" "$at_20" "both monitors at level 20"

"$gamma_tool" --identity  # what drivers do to the ramps on the way back from sleep
prepare_for_sleep True
sleep 0.5
[ "$(ramp | grep -c identity=yes)" = 2 ] || fail "going to sleep set a ramp"
prepare_for_sleep False
ramps_at_20() { [ "$(ramp)" = "$at_20" ]; }
wait_until "the level did not come back after the wake-up" ramps_at_20

kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
: >"$log"
start_program
wait_for_line "FilterOnTimer has been killed!!!"
expect_eq "$(ramp)" "$at_20" "both monitors at level 20 after a kill and a restart"

terminate_program
expect_eq "$(ramp)" "$own" "the monitors' own ramps after SIGTERM"
echo "PASS gamma resume"
