#!/usr/bin/env bash
# The grid in a real window under Xvfb: a formula typed into a cell with the
# keyboard goes into the workbook and shows its value, Ctrl+Z takes it back,
# and a screenshot shows grid lines where the cells end and the new value
# right-aligned in its cell.
bin=$1
work=$2
source "$(dirname "$0")/xvfb_session.bash"

fresh_work
"$bin/grid_view_demo" --dump "$work/cells.txt" >"$work/demo.log" 2>&1 &
app=$!
win=$(wait_window "Grid")
for _ in $(seq 50); do grep -q '^D2 ' "$work/demo.log" && break; sleep 0.1; done
read -r _ x y w h < <(grep '^D2 ' "$work/demo.log")

# Into D2 and D3: a formula, then a value to undo.
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
sleep 0.2
xdotool type --delay 20 '=B6-C6'
xdotool key Return
xdotool type --delay 20 'gone'
xdotool key Return
xdotool key ctrl+z
sleep 0.5
import -window root "$work/grid.png"

pixel() { convert "$work/grid.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
# The grid line is the last pixel of a cell; the one before it is the cell.
line=$(pixel $((x + w - 1)) $((y + h / 2)))
inside=$(pixel $((x + 2)) $((y + h / 2)))
[ "$line" = "208,208,208" ] || { echo "no grid line at the end of D2: $line"; exit 1; }
[ "$inside" = "255,255,255" ] || { echo "D2 does not start white: $inside"; exit 1; }
# 184.6 stands right: ink in the right half of D2, none in the left half.
ink() { convert "$work/grid.png" -crop "$3x$4+$1+$2" -colorspace Gray -threshold 55% -negate -format "%[fx:int(mean*w*h)]" info:; }
right=$(ink $((x + w / 2)) $((y + 1)) $((w / 2 - 2)) $((h - 3)))
left=$(ink $((x + 1)) $((y + 1)) $((w / 2 - 2)) $((h - 3)))
[ "$right" -gt 0 ] && [ "$left" -eq 0 ] || { echo "D2's value is not right-aligned (left $left, right $right)"; exit 1; }

xdotool key ctrl+q
wait_ended $app 5 || true
grep -qx 'D2==B6-C6' "$work/cells.txt" || { echo "D2 was not written:"; cat "$work/cells.txt"; exit 1; }
grep -qx 'D3=' "$work/cells.txt" || { echo "Ctrl+Z did not take D3 back:"; cat "$work/cells.txt"; exit 1; }
echo "e2e: typed into the grid, undid, and the screenshot shows the lines and the value in place"
