#!/usr/bin/env bash
# On a real wlroots compositor, sway run headless, whose virtual output answers the gamma
# control with `failed`: the refusal is told once, the program goes on, answering commands, and
# --status names the output as refused.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=sway_lib.sh
source "$(dirname "$0")/sway_lib.sh"
start_desktop
start_sway

start_program
wait_for_line "The screens' colours go through the Wayland compositor's gamma control."
wait_for_match "^The system refused the gamma ramps of display HEADLESS-1 "
"$program" --level 60 >/dev/null
expect_eq "$("$program" --status)" "level=60
filter=on
refused=HEADLESS-1" "status after the refusal"
expect_eq "$(grep -c 'refused the gamma ramps of display' "$log")" "1" "refusals told"
terminate_program
echo "PASS sway headless gamma"
