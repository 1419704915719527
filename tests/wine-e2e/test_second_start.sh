#!/usr/bin/env bash
# A second start ends at once with 0 and brings the first one's full panel forward.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_to_rest
read -r full_left _ <<<"$(full_panel_left)"
check "the full panel is closed" bare_at $((full_left + 180)) $((top + 330))
check "a second start ends with 0" equals "$(timeout 30 wine "$program" >/dev/null 2>&1; echo $?)" 0
# The panel opened by a request is 360 pixels further out than the ball at rest, without the
# options card: its top bar is drawn.
check "... and brings the first one's full panel forward" \
  wait_until drawn_at $((rest_left - 360 + 180)) $((top + 126))
stop_program
scenario_done
