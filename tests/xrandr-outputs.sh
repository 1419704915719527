# shellcheck shell=bash
# The dummy video driver's outputs, switched on and read with xrandr: sourced by the scripts
# that need several screens.

# Turns on the dummy server's output $1 (DUMMY1 to DUMMY15) at the size $2 (WxH), placed by
# the xrandr arguments that follow, e.g. add_output DUMMY1 1280x720 --right-of DUMMY0.
add_output() {
  local output=$1 size=$2 width=${2%x*} height=${2#*x}
  shift 2
  # A CVT mode line with reduced blanking at 60 Hz, as the server's own first mode.
  local clock=$(((width + 160) * (height + 31) * 60 / 10000))
  local mode="tavimora-$size"
  xrandr --newmode "$mode" "$((clock / 100)).$(printf '%02d' $((clock % 100)))" \
    "$width" $((width + 48)) $((width + 80)) $((width + 160)) \
    "$height" $((height + 3)) $((height + 8)) $((height + 31)) +hsync -vsync 2>/dev/null || true
  xrandr --addmode "$output" "$mode"
  xrandr --output "$output" --mode "$mode" "$@"
}

# The rectangle of output $1 as "W H X Y", empty while it is off.
output_rect() {
  xrandr | sed -n "s/^$1 connected \(primary \)\{0,1\}\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\).*/\2 \3 \4 \5/p"
}
