# shellcheck shell=bash
# GNOME's display configuration for the end-to-end tests: the fake service
# (tests/gnome/mutter_display_config.py) on a private session bus. Sourced after lib.sh, whose
# names it uses.
: "${work:?}"

# Debian's own Python, where python3-dbusmock lives.
python=/usr/bin/python3

# Starts a private session bus where a systemd user session keeps the user's own,
# $XDG_RUNTIME_DIR/bus, names it in $DBUS_SESSION_BUS_ADDRESS, and starts the fake service on
# it; $1, if given, is the service's delay of every answer in milliseconds.
start_gnome_service() {
  gnome_bus=$(dbus-daemon --config-file=/usr/share/dbus-1/session.conf --fork \
    --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-address=1 --print-pid=3 3>"$work/bus.pid")
  pids+=("$(cat "$work/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS=$gnome_bus
  "$python" -m dbusmock --template "$(dirname "${BASH_SOURCE[0]}")/../gnome/mutter_display_config.py" \
    --parameters "{\"delay\": ${1:-0}}" >/dev/null 2>&1 &
  pids+=($!)
  wait_until "the fake display configuration did not come onto the private bus" service_on_bus
}

# Calls the fake service's test method $1 with the whole numbers that follow.
service() {
  DBUS_SESSION_BUS_ADDRESS=$gnome_bus "$python" -c 'import dbus, sys
service = dbus.SessionBus().get_object("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig")
answer = service.get_dbus_method(sys.argv[1], "org.tavimora.Test")(*map(dbus.UInt32, sys.argv[2:]))
if answer is not None: print(answer)' "$@"
}
service_on_bus() { service Top 60 >/dev/null 2>&1; }
