#!/usr/bin/env bash
# The program at rest beside a peer, on one Xorg server with the dummy video driver (real RandR
# gamma ramps, 1920 x 1080, openbox): Debian's gammastep in continuous mode with a manual
# location, which sets its ramps through RandR as the program does. In rounds that alternate
# between them, each runs alone and is measured for the same time once it has settled: the
# program with the filter on (its saved level, and the check of the ramps every 5 s), the
# program with the filter off, and gammastep. Per round: the CPU time of all the process's
# threads as the scheduler sums it, and the waits that ended (voluntary context switches), the
# wake-ups from rest; printed are the medians over the rounds and the program's ratios to the
# peer's.
# Usage: bench/rest_peer_bench.sh [path/to/tavimora]
#   ROUNDS=n    rounds (default 5)
#   SECONDS_AT_REST=n   the time each is measured in a round (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TAVIMORA_BENCH_ON_OWN_DISPLAY:-}" ]; then
  TAVIMORA_BENCH_ON_OWN_DISPLAY=1 exec "$root/tests/with-xorg-dummy" "$0" "$@"
fi
program=$(realpath "${1:-$root/build/src/tavimora}")
rounds=${ROUNDS:-5}
seconds=${SECONDS_AT_REST:-60}
command -v gammastep >/dev/null || { echo "rest_peer_bench: gammastep is missing (scripts/setup)" >&2; exit 1; }
# shellcheck source=process_figures.sh
source "$root/bench/process_figures.sh"
work=$(mktemp -d)
bench_desktop 'rm -rf "$work"'
sleep 1

# A point inside the visible half of the ball at rest.
ball_x=1905 ball_y=382
background=$(bench_pixel $ball_x $ball_y)
wait_drawn() { bench_wait_drawn $ball_x $ball_y "$background"; }

# measure NAME PID: appends the CPU time (ns) and the waits ended by process PID over the
# measured time to $work/NAME.cpu and $work/NAME.waits.
measure() {
  local cpu0 waits0
  cpu0=$(process_cpu_ns "$2")
  waits0=$(process_waits_ended "$2")
  sleep "$seconds"
  echo $(($(process_cpu_ns "$2") - cpu0)) >>"$work/$1.cpu"
  echo $(($(process_waits_ended "$2") - waits0)) >>"$work/$1.waits"
}

# program_round NAME SWITCH: one round of the program, the filter switched by its command line.
program_round() {
  local pid
  "$program" 2>/dev/null & pid=$!; pids+=("$pid")
  wait_drawn
  "$program" "$2" >/dev/null
  sleep 3  # the fade-in or the switch-off has ended
  measure "$1" "$pid"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

peer_round() {
  local pid
  gammastep -m randr -l 40:-74 -t 6500:4500 >/dev/null 2>&1 & pid=$!; pids+=("$pid")
  sleep 3  # its first ramps are set
  measure gammastep "$pid"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

for round in $(seq "$rounds"); do
  echo "round $round of $rounds ($seconds s each)" >&2
  program_round filter-on --on
  peer_round
  program_round filter-off --off
done

figures() {
  local cpu waits
  cpu=$(median <"$work/$1.cpu")
  waits=$(median <"$work/$1.waits")
  printf '%s: CPU %.4f %% of a core, %.2f waits ended a second' "$2" \
    "$(echo "$cpu / 10000000 / $seconds" | bc -l)" "$(echo "$waits / $seconds" | bc -l)"
}
ratio() {
  echo "$(median <"$work/$1.$3") $(median <"$work/$2.$3")" |
    awk '{ if ($2 > 0) printf "%.2fx", $1 / $2; else printf "- (the peer: none)" }'
}
echo "at rest, medians of $rounds rounds of $seconds s:"
echo "  $(figures filter-on "Tavimora, filter on")"
echo "  $(figures filter-off "Tavimora, filter off")"
echo "  $(figures gammastep "gammastep")"
for mode in filter-on filter-off; do
  echo "  Tavimora ($mode) / gammastep: CPU $(ratio "$mode" gammastep cpu)," \
       "waits ended $(ratio "$mode" gammastep waits)"
done
