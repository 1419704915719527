#!/usr/bin/env bash
# Starting the program again opens the running one's full panel and ends with status 0.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
start_program
wait_for_line "timer: show float window"
timeout 10 "$program" 2>>"$work/second.log" || fail "second start ended with status $?"
wait_for_left 1530
kill -0 "$program_pid" || fail "the first instance ended"
echo "PASS second start"
