#!/usr/bin/env bash
# GNOME's display configuration is another process, and a busy desktop may answer late: the
# program keeps answering its commands and running its timers meanwhile, and the level reaches
# the screens when the answers come, from the start on and later; an answer that comes too late
# is a failure told once. At the end every CRTC has
# its own curves back exactly, the one of 1024 entries included.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"
# shellcheck source=gnome_lib.sh
source "$(dirname "$0")/gnome_lib.sh"
start_desktop

# Slower than a blocking call's time limit of a couple of seconds, well within D-Bus's own.
start_gnome_service 2500
start_compositor --no-gamma 256

level_20="red=64224 green=62258 blue=58981"
level_50="red=62258 green=57343 blue=49151"
both_at() { [ "$(service Top 60)" = "$1" ] && [ "$(service Top 61)" = "$1" ]; }
# Runs the program with a command; sets $out and $status.
command_run() {
  status=0
  out=$(timeout 20 "$program" "$@" 2>>"$log") || status=$?
}
# The panel slides out on a hover and back when the pointer leaves: the timers run.
hover_slides() {
  xdotool mousemove 1905 382
  wait_for_left 1640
  xdotool mousemove 1500 700
  wait_for_left 1890
}

start_program
command_run --status
expect_eq "$status" 0 "--status while the service has not answered yet"
hover_slides
wait_within 30 "the CRTCs never showed level 20 once the service answered" both_at "$level_20"

service Delay 3000
command_run --level 50
expect_eq "$status" 0 "--level 50 while the service is slow"
command_run --status
expect_eq "$status/$(grep -c '^level=50$' <<<"$out")" "0/1" "--status while the service is slow"
hover_slides
wait_within 30 "the CRTCs never showed level 50 once the service answered" both_at "$level_50"

# An answer later than the calls' limit is a failure, written once, and nothing waits for it.
service Delay 11000
command_run --level 60
expect_eq "$status" 0 "--level 60 while the service does not answer"
command_run --status
expect_eq "$status" 0 "--status while the service does not answer"
failed="^A call to GNOME's display configuration failed \\(.*\\): the screens keep their colours until it answers again\\.$"
failures() { grep -cE -- "$failed" "$log" || true; }
has_failed() { [ "$(failures)" -ge 1 ]; }
wait_within 30 "the unanswered call was never told" has_failed
service Delay 0
level_60="red=61602 green=55704 blue=45874"
wait_within 30 "the CRTCs never showed level 60 once the service answered again" both_at "$level_60"
expect_eq "$(failures)" 1 "lines that tell of the unanswered calls"

# The own ramps go back before the program ends.
terminate_program
expect_eq "$(service Differs 60) $(service Differs 61)" "0 0" \
  "values of the CRTCs' curves that differ from their own after the end"
echo "PASS gnome slow service"
