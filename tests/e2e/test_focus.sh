#!/usr/bin/env bash
# The ball appears without taking the keyboard from the user's window, at the start and when
# it comes back after a full-screen program; opening the full panel brings it forward.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
xmessage -geometry 300x100+100+100 "a window of the user" 2>/dev/null &
pids+=($!)
user_window_active() { [ "$(xdotool getwindowname "$(xdotool getactivewindow 2>/dev/null)" 2>/dev/null)" = xmessage ]; }
wait_until "the user's window never came to the front" user_window_active
user=$(xdotool getactivewindow)

start_program
wait_for_line "timer: show float window"
sleep 0.5  # time enough for a window manager to hand the focus over
expect_eq "$(xdotool getactivewindow)" "$user" "active window after the start"

# The user's window covers the screen: the ball hides; back to its size: the ball returns.
ball_shown() { [ -n "$(xdotool search --onlyvisible --name '^TavimoraForm$')" ]; }
ball_hidden() { ! ball_shown; }
xdotool windowsize "$user" 1960 1120 windowmove "$user" -20 -30
wait_until "the ball stayed over the full-screen window" ball_hidden
xdotool windowsize "$user" 300 100 windowmove "$user" 100 100
wait_until "the ball did not come back" ball_shown
sleep 0.5
expect_eq "$(xdotool getactivewindow)" "$user" "active window after the ball came back"

# A second start opens the full panel, in front.
timeout 10 "$program" 2>/dev/null || fail "second start ended with status $?"
wait_for_left 1530
sleep 1  # the window manager's answer comes after the program's first looks at the foreground
expect_eq "$(window_position | cut -d' ' -f1)" "1530" "the full panel stays open"
expect_eq "$(xdotool getactivewindow)" "$(main_window)" "active window with the full panel open"
echo "PASS focus"
