#!/usr/bin/env bash
# The program starts at the right edge with the ball half on the screen and fades the
# filter in to the default level.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
start_desktop
start_program
wait_for_line "FilterOnTimer has been killed!!!"
for line in "FormCreate Left=1890" "formcreate..degree:20" "formshow..degree:20" "value:-81" \
            "timer..left=1890" "timer: show float window" "degree:20"; do
  grep -qxF -- "$line" "$log" || fail "start-up line \"$line\" missing"
done
expect_eq "$(window_position)" "1890 270" "resting place"
expect_eq "$(ramp | cut -d' ' -f1-3)" "red=64224 green=62258 blue=58981" "ramp of level 20"
# The visible half of the ball is drawn; the screen beside it is not covered.
[ "$(pixel 1905 382)" != "$(pixel 1500 382)" ] || fail "the ball is not drawn"
echo "PASS startup"
