#!/usr/bin/env bash
# Starts the real Calcora One, saves the new workbook through File > Save As
# and the control's save dialog, checks the title and the written file, and
# opens that file again on the next start's command line.
bin=$1
work=$2
source "$(dirname "$0")/xvfb_session.bash"

fresh_work calcora
# English help chosen before, so that no first-start notice stands in the way.
printf 'EngHelps.hlp\r\n' >"$work/CalHelp.dat"
: >"$work/CalList.dat"
"$work/calcora" >"$work/calcora.log" 2>&1 &
app=$!

win=$(wait_window "Calcora One")
sleep 0.5
click "$win" 18 8              # the File menu
click "$win" 57 119            # Save &As...
dialog=$(wait_window "Save As")
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 10 "$work/budget.vwb"
xdotool key Return
win=$(wait_window "Calcora One  $work/budget.vwb")
import -window root "$work/saved.png" 2>/dev/null || true
if [ ! -s "$work/budget.vwb" ]; then echo "Save As wrote no workbook"; exit 1; fi

click "$win" 18 8
sleep 0.3; xdotool key x  # E&xit by its access key, wherever the menu places it
confirm=$(wait_window "Confirm")
xdotool windowfocus --sync "$confirm" 2>/dev/null || true
xdotool key Return
wait_ended $app 5 || { echo "Calcora One did not end on Exit"; exit 1; }

"$work/calcora" "$work/budget.vwb" >>"$work/calcora.log" 2>&1 &
app=$!
wait_window "Calcora One  $work/budget.vwb" >/dev/null
kill $app
echo "e2e: Save As wrote a workbook that the next start opens from its command line"
