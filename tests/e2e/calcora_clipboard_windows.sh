#!/usr/bin/env bash
# Copy and paste between two running Calcora One programs and into a plain
# text reader: cells typed into the first window (a number, a text and a
# formula) are copied with Ctrl+C; xclip, reading the clipboard as any text
# program does, finds them as tab-separated text; the second program pastes
# them with Ctrl+V at D4, where the formula reads the cell above it as it did
# in the first; the second workbook, saved and read back through the
# converter, holds the pasted block.
bin=$1
work=$2
source "$(dirname "$0")/xvfb_session.bash"

fresh_work
for side in one two; do
  mkdir -p "$work/$side"
  cp "$bin/calcora" "$work/$side/"
  # English help chosen before, so that no first-start notice stands in the way.
  printf 'EngHelps.hlp\r\n' >"$work/$side/CalHelp.dat"
  : >"$work/$side/CalList.dat"
done

# windows: the ids of the visible Calcora One windows, once there are $1.
windows() {
  local ids="" until=$((SECONDS + ${E2E_WINDOW_WAIT:-60}))
  while [ "$SECONDS" -lt "$until" ]; do
    ids=$(xdotool search --onlyvisible --name '^Calcora One$' 2>/dev/null || true)
    [ "$(printf '%s\n' "$ids" | grep -c .)" -ge "$1" ] && { printf '%s\n' "$ids"; return 0; }
    sleep 0.1
  done
  echo "fewer than $1 Calcora One windows" >&2
  return 1
}

"$work/one/calcora" >"$work/one.log" 2>&1 &
first_app=$!
first=$(windows 1 | head -n 1)
"$work/two/calcora" >"$work/two.log" 2>&1 &
second_app=$!
second=$(windows 2 | grep -vx "$first" | head -n 1)
# Side by side, so that each click lands on the window it means.
xdotool windowmove "$first" 0 0 windowmove "$second" 640 0
sleep 0.5

put() {
  click "$first" "$1" "$2"
  xdotool type --delay 15 "$3"
  xdotool key Return
}
put 70 124 5
put 155 124 apples
put 70 141 "=A1*3"
click "$first" 70 124
xdotool keydown shift
click "$first" 155 141
xdotool keyup shift
xdotool key ctrl+c
sleep 0.5

text=$(xclip -o -selection clipboard -target UTF8_STRING | tr -d '\r')
if [ "$text" != $'5\tapples\n15\t' ]; then
  echo "a text program reads the copy as:"; printf '%q\n' "$text"; exit 1
fi

click "$second" 325 175 # D4
xdotool key ctrl+v
sleep 0.5
import -window root "$work/pasted.png" 2>/dev/null || true

click "$second" 18 8   # the File menu
click "$second" 57 119 # Save &As...
dialog=$(wait_window "Save As")
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 10 "$work/pasted.vwb"
xdotool key Return
wait_window "Calcora One  $work/pasted.vwb" >/dev/null
kill "$first_app" "$second_app" 2>/dev/null

"$bin/calcora-convert" "$work/pasted.vwb" "$work/pasted.csv"
expected=$',,,,\n,,,,\n,,,,\n,,,5,apples\n,,,15,'
actual=$(tr -d '\r' <"$work/pasted.csv")
if [ "$actual" != "$expected" ]; then
  echo "the second window holds:"; printf '%s\n' "$actual"; exit 1
fi
echo "e2e: cells copied in one Calcora One, read as text by xclip and pasted into another with the formula moved"
