#!/usr/bin/env bash
# scripts/run on a machine without a display: Ctrl+C ends the program while its virtual
# display is still there, so that the program puts the display's ramp back.
set -euo pipefail
program=$(realpath "$1")
run_script="$(dirname "$0")/../../scripts/run"
work=$(mktemp -d)
run_pid=
cleanup() {
  [ -n "$run_pid" ] && kill -TERM -- "-$run_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- output of scripts/run ---" >&2
  cat "$work/out" >&2
  exit 1
}
mkdir -m 700 "$work/run"
# A process group of its own, as a terminal gives the command it runs.
env -u DISPLAY XDG_RUNTIME_DIR="$work/run" BUILD_DIR="$work" TAVIMORA_PROGRAM="$program" \
  setsid "$run_script" >"$work/out" 2>&1 &
run_pid=$!
for _ in $(seq 300); do
  grep -q "Press Ctrl+C" "$work/out" && break
  kill -0 "$run_pid" 2>/dev/null || fail "scripts/run ended early"
  sleep 0.1
done
grep -q "Press Ctrl+C" "$work/out" || fail "scripts/run did not get the program going"
grep -qx "FilterOnTimer has been killed!!!" "$work/out" || fail "the filter did not fade in"
# Ctrl+C: SIGINT to every process of the terminal's foreground group.
kill -INT -- "-$run_pid"
status=0
wait "$run_pid" || status=$?
run_pid=
! grep -q "X11 connection broke" "$work/out" || fail "the display went before the program"
! grep -q "ended with status" "$work/out" || fail "the program did not end cleanly"
[ "$status" = 0 ] || [ "$status" = 130 ] || fail "scripts/run ended with status $status"
echo "PASS run script"
