# shellcheck shell=bash
# Shared set-up of the end-to-end tests: a 1920 x 1080 virtual X server with a light window
# manager, a private settings and runtime folder, and the program with its stderr kept.
# Sourced by each test_*.sh with the program's path as $1.
set -euo pipefail

# A test that needs real screens (several outputs, the primary one anywhere) sets
# e2e_server=xorg-dummy before sourcing this file and runs again on Xorg with the dummy driver.
if [ "${e2e_server:-xvfb}" = xorg-dummy ] && [ -z "${TAVIMORA_E2E_ON_XORG_DUMMY:-}" ]; then
  TAVIMORA_E2E_ON_XORG_DUMMY=1 exec "$(dirname "${BASH_SOURCE[0]}")/../with-xorg-dummy" \
    bash "$0" "$@"
fi

# shellcheck source=../../scripts/x-server.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x-server.sh"
# shellcheck source=../xrandr-outputs.sh
source "$(dirname "${BASH_SOURCE[0]}")/../xrandr-outputs.sh"

program=$(realpath "$1")
gamma_tool="$(dirname "$program")/tavimora-gamma"
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
log="$work/stderr.log"
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- program output ---" >&2
  cat "$log" >&2 2>/dev/null || true
  [ -n "${DISPLAY:-}" ] && import -window root "/tmp/tavimora-e2e-failure.png" 2>/dev/null &&
    echo "screenshot: /tmp/tavimora-e2e-failure.png" >&2
  exit 1
}

start_window_manager() {
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
}

start_desktop() {
  if [ -n "${TAVIMORA_E2E_ON_XORG_DUMMY:-}" ]; then
    start_window_manager
    return 0
  fi
  x_server_start Xvfb -screen 0 1920x1080x24 -noreset -nolisten tcp ||
    fail "could not start a virtual X server"
  pids+=("$x_server_pid")
  start_window_manager
  # The virtual server starts with an empty ramp; give it a real one to capture.
  "$gamma_tool" --identity
}

start_program() {
  "$program" 2>>"$log" &
  program_pid=$!
  pids+=("$program_pid")
  wait_for_line "show float window"
}

# Ends the program with SIGTERM, as the system asks it to quit, and expects it to end with 0.
terminate_program() {
  kill -TERM "$program_pid"
  local status=0
  wait "$program_pid" || status=$?
  expect_eq "$status" "0" "exit status after SIGTERM"
}

# Runs a check every 50 ms until it succeeds; fails the test with $1 after 10 s.
wait_until() { wait_within 10 "$@"; }

# wait_within SECONDS FAILURE CHECK...: wait_until with a bound of its own, for what comes
# only after several of the program's own waits.
wait_within() {
  local rounds=$(($1 * 20)) failure=$2
  shift 2
  for _ in $(seq "$rounds"); do
    "$@" && return 0
    sleep 0.05
  done
  fail "$failure"
}

# How many lines of the program's output are exactly $1.
line_count() { grep -cxF -- "$1" "$log" 2>/dev/null || true; }
has_lines() { [ "$(line_count "$1")" -ge "$2" ]; }
has_match() { grep -qE -- "$1" "$log" 2>/dev/null; }

# Waits until the program's output holds the line $1 (at least $2 times).
wait_for_line() { wait_until "no line \"$1\"" has_lines "$1" 1; }
wait_for_lines() { wait_until "fewer than $2 lines \"$1\"" has_lines "$1" "$2"; }
# Waits until a line of the program's output matches the extended regular expression $1.
wait_for_match() { wait_until "no line matching \"$1\"" has_match "$1"; }

# The main window's id. xdotool's search walks the whole window tree, and a window that goes
# during the walk ends it with an X error: the search is asked again until it answers.
main_window() {
  local id
  for _ in $(seq 40); do
    id=$(xdotool search --name '^TavimoraForm$' 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Left and top of the main window on the screen.
window_position() {
  xdotool getwindowgeometry "$(main_window)" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
}

# Waits until the main window's left edge is $1.
left_is() { [ "$(window_position | cut -d' ' -f1)" = "$1" ]; }
wait_for_left() { wait_until "the window's left edge never reached $1" left_is "$1"; }

ramp() { "$gamma_tool"; }

# The colour of one screen pixel as "r g b" (0 to 255).
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Whether the screen shows nothing but the black root in the rectangle "W H X Y".
shows_nothing_in() {
  [ "$(import -window root -crop "${1}x${2}+${3}+${4}" +repage -format '%[fx:maxima]' info:- 2>/dev/null)" = 0 ]
}

expect_eq() {
  [ "$1" = "$2" ] || fail "$3: got \"$1\", expected \"$2\""
}
