#!/usr/bin/env bash
# Started where no desktop can show it, the program says so in one line and ends with 1,
# rather than the toolkit aborting it; it leaves no instance lock behind.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# A display number that no server holds.
free_display=
for n in $(seq 300 399); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { free_display=":$n"; break; }
done
[ -n "$free_display" ] || fail "no free display number"

for display in "" "$free_display"; do
  : >"$log"
  status=0
  if [ -z "$display" ]; then set_display=(-u DISPLAY); else set_display=(DISPLAY="$display"); fi
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${set_display[@]}" \
    "$program" 2>"$log" || status=$?
  expect_eq "$status" "1" "exit status with DISPLAY=\"$display\""
  expect_eq "$(wc -l <"$log")" "1" "lines written with DISPLAY=\"$display\""
  if [ -z "$display" ]; then
    has_match '^Tavimora cannot start: there is no display to show it on \(DISPLAY is not set\)\.' ||
      fail "the line does not say that DISPLAY is not set"
  else
    has_match "^Tavimora cannot start: the display $free_display cannot be opened" ||
      fail "the line does not name the display"
  fi
  has_match 'set DISPLAY to a running X server\.$' || fail "the line does not say what to do"
done
expect_eq "$(find "$XDG_RUNTIME_DIR" -mindepth 1 | wc -l)" "0" "files left in the runtime folder"
echo "PASS no display"
