# shellcheck shell=bash
# Starts an X server on a display number that the server picks itself (-displayfd): it takes
# the first number no other server holds and says which once it accepts clients, so two jobs
# starting servers at the same moment can never end up on one display.
#   x_server_start COMMAND [ARGUMENTS...]
# runs the server in the background (its process id in x_server_pid), waits until it is ready
# and exports DISPLAY. It fails when the server ends before it is ready or stays silent for
# 60 s. The server's standard output carries the number, so a server started through sudo
# (which closes every other descriptor) works too.
x_server_start() {
  local fifo number=""
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/tavimora-display.XXXXXX")
  mkfifo -m 600 "$fifo"
  "$@" -displayfd 1 >"$fifo" 2>/dev/null &
  x_server_pid=$!
  # Opening the pipe waits for the server's side; a server that dies before writing closes
  # it, and the read ends at once.
  read -r -t 60 number <"$fifo" || true
  rm -f "$fifo"
  if [[ ! "$number" =~ ^[0-9]+$ ]]; then
    kill "$x_server_pid" 2>/dev/null || true
    return 1
  fi
  export DISPLAY=":$number"
}
