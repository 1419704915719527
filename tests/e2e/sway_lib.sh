# shellcheck shell=bash
# sway run headless as a real wlroots compositor for the end-to-end tests, a 1920 x 1080
# output without gamma curves and without Xwayland. sway will not run as root: as root it runs
# as the unprivileged user nobody. Sourced after lib.sh; makes this a Wayland session on it.
start_sway() {
  : "${work:?}"
  sway_home="$work/sway"
  mkdir -m 700 "$sway_home"
  printf 'output HEADLESS-1 resolution 1920x1080\nxwayland disable\n' >"$sway_home/config"
  local as_user=()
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
}

# The output as sway shows it, in the PNG $1.
sway_screenshot() { grim "$1"; }

# The box "WxH+X+Y" of everything the output shows but black; "" when it shows nothing.
sway_drawn_box() {
  sway_screenshot "$work/drawn.png"
  local box
  box=$(convert "$work/drawn.png" -trim -format '%wx%h%X%Y' info:- 2>/dev/null)
  # An image with nothing to trim is left as a 1 x 1 page.
  [ "${box%%+*}" = 1x1 ] && box=""
  echo "$box"
}
