#!/usr/bin/env bash
# On a real wlroots compositor, sway run headless, whose virtual output answers the gamma
# control with `failed`: the refusal is told once and the program goes on, answering commands.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=sway_lib.sh
source "$(dirname "$0")/sway_lib.sh"
start_desktop
start_sway

start_program
wait_for_line "The screens' colours go through the Wayland compositor's gamma control."
wait_for_match "^The Wayland compositor refused the gamma of output [0-9]+ "
"$program" --level 60 >/dev/null
expect_eq "$("$program" --status)" "level=60
filter=on" "status after the refusal"
expect_eq "$(grep -c 'refused the gamma of output' "$log")" "1" "refusals told"
terminate_program
echo "PASS sway headless gamma"
