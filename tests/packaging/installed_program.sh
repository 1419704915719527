#!/usr/bin/env bash
# Installs the build folder $1 into a temporary prefix and starts the installed program on a
# virtual desktop: it runs from there, draws its artwork, sends its launch reports through the
# network module installed beside it, and the start-at-login entry it
# writes names the installed program, not the build folder: at its first start, and again
# after a package upgrade has replaced the running program's file.
# $2 is the built program, whose gamma tool the shared set-up uses.
build=$1
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh" "$2"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null || fail "cmake --install failed"
program="$prefix/bin/tavimora"
if [ "${TAVIMORA_SANITIZED:-0}" != 1 ]; then
  ! grep -rqF "$(realpath "$build")" "$prefix" || fail "an installed file names the build folder"
fi
# The AppStream data finds its menu entry where the files were installed.
appstreamcli validate-tree --no-net "$prefix" || fail "the installed AppStream data is not sound"

# The launch reports go out through the network module installed beside the program, to a
# local server that listens before the program starts.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -u -m http.server --bind 127.0.0.1 "$port" --directory "$work" >"$work/http.log" 2>&1 &
pids+=($!)
wait_until "the local server did not start" grep -q "^Serving HTTP" "$work/http.log"
export TAVIMORA_REPORT_URL="http://127.0.0.1:$port"

start_desktop
start_program
expect_eq "$(readlink "/proc/$program_pid/exe")" "$program" "the running program"
wait_for_line "FilterOnTimer has been killed!!!"
[ "$(pixel 1905 382)" != "$(pixel 1500 382)" ] || fail "the ball is not drawn"
wait_until "no launch report reached the local server" grep -q "GET /data/collect/submit" "$work/http.log"

entry="$XDG_CONFIG_HOME/autostart/tavimora.desktop"
expect_entry_starts_program() {
  expect_eq "$(grep '^Exec=' "$entry")" "Exec=\"$program\"" "the start-at-login entry's command"
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the start-at-login entry"
}
wait_until "no start-at-login entry was written" test -f "$entry"
expect_entry_starts_program

# An upgrade puts a new file in the program's place while the old one still runs.
cp "$program" "$program.new"
mv -f "$program.new" "$program"
# Turn the switch off and on again on the full panel's card (second start, then the top
# bar's ball); the switch sits at (199, 11) in the options list at (30, 178), 43 x 29.
"$program" 2>/dev/null
wait_for_left 1530
xdotool mousemove $((1530 + 80)) $((270 + 131)) click 1
sleep 0.3
switch_x=$((1530 + 30 + 199 + 21)) switch_y=$((270 + 178 + 11 + 14))
xdotool mousemove "$switch_x" "$switch_y" click 1
wait_for_line "DeleteRun"
sleep 0.5  # two clicks in quick succession would make a double click
xdotool mousemove "$switch_x" "$switch_y" click 1
wait_for_line "CreateRun"
expect_entry_starts_program
echo "PASS installed program"
