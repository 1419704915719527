# shellcheck shell=bash
# A Wayland session for the end-to-end tests: the tests' own compositor, listening beside the
# virtual X server that stands for Xwayland. Sourced after lib.sh, whose names it uses.
: "${program:?}" "${work:?}"
compositor_tool="$(dirname "$program")/../tests/tavimora-test-compositor"
compositor_log="$work/compositor.log"

# Starts the compositor with the arguments of tavimora-test-compositor after its name, and
# makes this a Wayland session on it.
start_compositor() {
  "$compositor_tool" tavimora-test-0 "$@" >"$compositor_log" &
  pids+=($!)
  wait_until "the test compositor never listened" compositor_says "listening"
  export WAYLAND_DISPLAY=tavimora-test-0 XDG_SESSION_TYPE=wayland
}

# Whether the compositor logged the line $1.
compositor_says() { grep -qxF -- "$1" "$compositor_log" 2>/dev/null; }
wait_for_compositor() { wait_until "the compositor never logged \"$1\"" compositor_says "$1"; }
