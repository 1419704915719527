#!/usr/bin/env bash
# Every ramp checked on the display. A ramp another program puts on the screen while the filter
# is on is found by the read-back of the ramps (every 5 s) and replaced by the level again. A
# kill and a restart filter nothing twice and SIGTERM gives the display's own ramp back; also
# where the runtime folder cannot be used and both the lock and the kept capture fall back to
# the cache folder.
e2e_server=xorg-dummy
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
"$gamma_tool" --identity
own=$(ramp)
at_20=$("$gamma_tool" --level 20)
ramps_at_20() { [ "$(ramp)" = "$at_20" ]; }

start_program
wait_for_line "FilterOnTimer has been killed!!!"
expect_eq "$(ramp)" "$at_20" "level 20"
"$gamma_tool" --identity  # another program resets the ramps, and tells nobody
wait_until "the level did not come back after another program's reset" ramps_at_20
wait_for_match "^Something else changed the gamma ramp of display [^;]+; setting level 20 again"

# Three crashes and a start: the level, not a tint of a tint.
crash_three_times_and_start() {
  for _ in 1 2 3; do
    kill -KILL "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    : >"$log"
    start_program
    wait_for_line "FilterOnTimer has been killed!!!"
  done
  expect_eq "$(ramp)" "$at_20" "level 20 after three kills and restarts ($1)"
  terminate_program
  expect_eq "$(ramp)" "$own" "the display's own ramp after SIGTERM ($1)"
}
crash_three_times_and_start "the runtime folder"

# The program's runtime folder cannot be used: it belongs to somebody else (as root), or the
# runtime folder cannot be written to.
export XDG_CACHE_HOME="$work/cache"
rm -rf "${XDG_RUNTIME_DIR:?}/tavimora"
if [ "$(id -u)" = 0 ]; then
  mkdir -m 700 "$XDG_RUNTIME_DIR/tavimora"
  chown 4242:4242 "$XDG_RUNTIME_DIR/tavimora"
else
  chmod 500 "$XDG_RUNTIME_DIR"
fi
: >"$log"
start_program
wait_for_line "FilterOnTimer has been killed!!!"
[ -s "$XDG_CACHE_HOME/tavimora/captured-ramp" ] || fail "no capture kept in the cache folder"
has_match "Could not keep the captured gamma ramps" && fail "the capture was not kept"
crash_three_times_and_start "the cache folder"
echo "PASS gamma checked"
