# Figures of a running process, sourced by the program benchmarks (bench/*_bench.sh).

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# CPU time (user and system) of process $1 so far, in clock ticks.
process_cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Context switches of all the threads of process $1 so far: each one is a wake-up.
process_switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ {s += $2} END {print s}'; }
# The process's anonymous resident memory: its own heap and stacks, not the shared libraries.
process_anon_memory() { awk '/RssAnon/ {print $2, $3}' "/proc/$1/status"; }

# measure_rest LABEL SECONDS PID...: prints the CPU time and the wake-ups per second of each
# process over SECONDS, the first by itself and the others after it as "+ NAME".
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
    line+=" wake-ups $(echo "scale=1; $sw / $seconds" | bc) per second"
    i=$((i + 1))
  done
  echo "$line"
}
