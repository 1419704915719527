# Sourced by the scripts that start an X server of their own.

# start_x_server FOLDER COMMAND...: starts the X server COMMAND on a display number that the
# server picks and takes in one step (-displayfd), so that runs side by side never share a
# server: a number first checked free could be taken by another run before its server
# started, and both runs would then talk to the one that did. The number goes through
# FOLDER/display (standard output, which sudo passes on). Sets DISPLAY and x_server_pid;
# returns non-zero when the server has not come up within 10 s.
start_x_server() {
  local number_file="$1/display" number=
  shift
  "$@" -displayfd 1 >"$number_file" 2>/dev/null &
  x_server_pid=$!
  for _ in $(seq 200); do
    # The server writes the number and a line end once it takes connections.
    if [ "$(wc -l <"$number_file")" -ge 1 ]; then
      number=$(head -n 1 "$number_file")
      break
    fi
    kill -0 "$x_server_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  [ -n "$number" ] || return 1
  export DISPLAY=":$number"
}
