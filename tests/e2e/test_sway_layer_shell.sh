#!/usr/bin/env bash
# On sway run headless, whose layer shell puts the windows where the program says: the ball
# half-shown at the right edge of the output, nothing drawn anywhere else, and the pointer on
# the ball slides the mini panel out. With TAVIMORA_E2E_SHOTS set to a folder, the screenshots
# are kept there.
source "$(dirname "$0")/lib.sh"
# shellcheck source=sway_lib.sh
source "$(dirname "$0")/sway_lib.sh"
pointer_tool="$(dirname "$program")/../tests/tavimora-virtual-pointer"
start_desktop
start_sway
start_program
wait_for_line "timer: show float window"

# The ball: its left half, touching the right edge, and nothing else on the output.
ball_shown() { [[ "$(sway_drawn_box)" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; }
wait_until "nothing drawn on the output" ball_shown
box=$(sway_drawn_box)
[[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} left=${BASH_REMATCH[3]}
expect_eq "$((left + width))" "1920" "the drawn part's right end (box $box)"
[ "$width" -le 40 ] && [ "$height" -le 70 ] || fail "more than the ball's half drawn: $box"
[ -n "${TAVIMORA_E2E_SHOTS:-}" ] && cp "$work/drawn.png" "$TAVIMORA_E2E_SHOTS/sway-ball.png"

# The pointer onto the ball: the mini panel slides out to the left of the output's edge.
mkfifo "$work/pointer"
"$pointer_tool" 1920 1080 <"$work/pointer" >"$work/pointer.log" 2>&1 &
pids+=($!)
exec 7>"$work/pointer"
echo "move 960 540" >&7
echo "move $((1920 - width / 2)) $(( ${BASH_REMATCH[4]} + height / 2 ))" >&7
panel_out() {
  [[ "$(sway_drawn_box)" =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]] && [ "${BASH_REMATCH[2]}" -lt 1700 ]
}
wait_until "the mini panel never slid out (drawn: $(sway_drawn_box))" panel_out
[ -n "${TAVIMORA_E2E_SHOTS:-}" ] && cp "$work/drawn.png" "$TAVIMORA_E2E_SHOTS/sway-mini-panel.png"

# The pointer away, and then gone with its device, since the headless output draws the
# cursor into its picture: the panel slides back to the resting ball.
echo "move 200 200" >&7
exec 7>&-
ball_back() {
  [[ "$(sway_drawn_box)" =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]] && [ "${BASH_REMATCH[2]}" -gt 1850 ]
}
wait_until "the panel never slid back (drawn: $(sway_drawn_box))" ball_back
terminate_program
echo "PASS sway layer shell"
