#!/usr/bin/env bash
# On a real wlroots compositor, sway run headless, whose virtual output answers the gamma
# control with `failed`: the refusal is told once and the program goes on, answering commands.
# sway will not run as root: as root it runs as the unprivileged user nobody.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
sway_home="$work/sway"
mkdir -m 700 "$sway_home"
printf 'output HEADLESS-1 resolution 1920x1080\nxwayland disable\n' >"$sway_home/config"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$sway_home"
  chmod o+x "$work"  # for nobody to reach its own folder in there
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_user[@]}" env -i HOME="$sway_home" XDG_RUNTIME_DIR="$sway_home" PATH=/usr/bin:/bin \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$sway_home/config" >"$work/sway.log" 2>&1 &
pids+=($!)
sway_listens() { [ -S "$sway_home/wayland-1" ]; }
wait_until "sway did not start" sway_listens
export WAYLAND_DISPLAY="$sway_home/wayland-1" XDG_SESSION_TYPE=wayland

start_program
wait_for_line "The screens' colours go through the Wayland compositor's gamma control."
wait_for_match "^The Wayland compositor refused the gamma of output [0-9]+ "
"$program" --level 60 >/dev/null
expect_eq "$("$program" --status)" "level=60
filter=on" "status after the refusal"
expect_eq "$(grep -c 'refused the gamma of output' "$log")" "1" "refusals told"
terminate_program
echo "PASS sway headless gamma"
