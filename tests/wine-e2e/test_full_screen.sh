#!/usr/bin/env bash
# Another program's full-screen window over the full panel: the ball goes, and comes back to
# rest when that window goes, without taking the foreground.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_to_rest
read -r ball_x ball_y <<<"$(ball)"
move_pointer "$ball_x" "$ball_y"
read -r mini_left _ <<<"$(mini_panel_left)"
wait_until drawn_at $((mini_left + 80)) $((top + 112)) || true
sleep 0.2
read -r full_left _ <<<"$(full_panel_left)"
move_pointer $((mini_left + 78)) $((top + 126))
xdotool click 1
wait_until drawn_at $((full_left + 180)) $((top + 330)) || true
# The pointer stays on the dial, as after a drag of it.
move_pointer $((full_left + 240)) $((top + 127))
wine "$helpers/full_screen_window.exe" >/dev/null 2>&1 & full_screen=$!
# It takes the foreground, which closes the full panel, and then the ball goes.
check "a full-screen window hides the ball" \
  wait_until colour_at "$ball_x" "$ball_y" "$full_screen_colour"
kill "$full_screen" 2>/dev/null || true
wait "$full_screen" 2>/dev/null || true
check "the ball comes back to rest when that window goes" wait_until at_rest
check "... without taking the foreground" not_in_front TavimoraForm
stop_program
scenario_done
