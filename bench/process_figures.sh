# shellcheck shell=bash
# Figures of a running process, sourced by the program benchmarks (bench/*_bench.sh).

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# CPU time (user and system) of process $1 so far, in clock ticks.
process_cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU time of all the threads of process $1 so far, in nanoseconds, as the scheduler sums it:
# exact, where the clock ticks above are a sample at each tick (a 2 s run has 200 of them).
# Threads that have ended are no longer in it.
# Printed as a float without decimals: mawk's %d stops at 2^31 - 1, some 2.1 s, which a
# server reaches early in a benchmark, and its differences would then read 0.
process_cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
# Context switches of all the threads of process $1 so far: each one ends a wait, for a timer,
# an event or another process's answer.
process_switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ {s += $2} END {print s}'; }
# The waits that ended for all the threads of process $1 so far (voluntary context switches):
# each is a wake-up, for a timer, an event or another process's answer; the switches the
# scheduler forces on a busy thread are left out.
process_waits_ended() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
# idle_waits_ended PID SECONDS: how often per second the process's threads come back from a
# wait of 10 ms or more, traced with strace: the wake-ups from rest themselves. Context
# switches count more: every call that waits for another process's answer is one, and under
# Wine each Win32 call that goes to the wineserver is such a call.
idle_waits_ended() {
  local waits=read,recvmsg,poll,ppoll,select,pselect6,epoll_wait,epoll_pwait,futex
  timeout -s INT "$2" strace -f -q -T -p "$1" -e trace="$waits,nanosleep,clock_nanosleep" 2>&1 |
    awk -v seconds="$2" '/<[0-9.]+>$/ { t = substr($NF, 2) + 0; if (t >= 0.010) n++ }
      END { printf "%.1f\n", n / seconds }'
}
# The process's anonymous resident memory: its own heap and stacks, not the shared libraries.
process_anon_memory() { awk '/RssAnon/ {print $2, $3}' "/proc/$1/status"; }

# measure_rest LABEL SECONDS PID...: prints the CPU time and the context switches per second
# of each process over SECONDS, the first by itself and the others after it as "+ NAME".
measure_rest() {
  local label=$1 seconds=$2 ticks pid
  shift 2
  ticks=$(getconf CLK_TCK)
  local -a cpu0 sw0
  for pid in "$@"; do cpu0+=("$(process_cpu_ticks "$pid")"); sw0+=("$(process_switches "$pid")"); done
  sleep "$seconds"
  local i=0 line="$label for $seconds s:" cpu sw
  for pid in "$@"; do
    cpu=$(($(process_cpu_ticks "$pid") - cpu0[i]))
    sw=$(($(process_switches "$pid") - sw0[i]))
    ((i > 0)) && line+=" + $(cat "/proc/$pid/comm"):"
    line+=" CPU $(echo "$cpu * 1000 / $ticks" | bc) ms"
    line+=" ($(echo "scale=3; $cpu * 100 / $ticks / $seconds" | bc) %),"
    line+=" context switches $(echo "scale=1; $sw / $seconds" | bc) per second"
    i=$((i + 1))
  done
  echo "$line"
}

# The desktop every program benchmark runs on: the program's settings and runtime folders of
# this run's own under $work, a plain background in $bench_background (the programs' pixels
# are told apart from it) and a window manager. Processes added to the array `pids` end with
# the script; then the shell command $1 runs (the clean-up of $work).
bench_background='#5a7fa8'
bench_desktop() {
  : "${work:?the benchmark sets work to its folder}"
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
  pids=()
  # shellcheck disable=SC2064,SC2154  # the clean-up command is fixed now, the pids at the exit
  trap "for p in \"\${pids[@]}\"; do kill \"\$p\" 2>/dev/null || true; done; $1" EXIT
  xsetroot -solid "$bench_background"
  openbox >/dev/null 2>&1 &
  pids+=($!)
}

# The colour of one pixel of the screen, as ImageMagick writes it.
bench_pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n 1; }

# bench_wait_drawn X Y BACKGROUND: waits until a program has drawn at that point over the
# BACKGROUND seen there before, for 30 s at most: a loaded machine slows the program down, and
# a fixed pause would not do for every run.
bench_wait_drawn() {
  local tenths
  for ((tenths = 0; tenths < 300; tenths++)); do
    [ "$(bench_pixel "$1" "$2")" != "$3" ] && return 0
    sleep 0.1
  done
  echo "nothing drawn at $1, $2 within 30 s" >&2
  return 1
}
