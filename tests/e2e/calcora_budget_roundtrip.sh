#!/usr/bin/env bash
# A small budget typed into the real Calcora One, saved, and found again after
# a restart: the reopened workbook is saved once more and read back through
# the converter, so what the file holds is checked cell by cell.
bin=$1
work=$2
source "$(dirname "$0")/xvfb_session.bash"

fresh_work calcora
# English help chosen before, so that no first-start notice stands in the way.
printf 'EngHelps.hlp\r\n' >"$work/CalHelp.dat"
: >"$work/CalList.dat"

save_as() {
  click "$win" 18 8            # the File menu
  click "$win" 57 119          # Save &As...
  local dialog
  dialog=$(wait_window "Save As")
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 10 "$1"
  xdotool key Return
  win=$(wait_window "Calcora One  $1")
}

quit() {
  click "$win" 18 8
  sleep 0.3; xdotool key x  # E&xit by its access key, wherever the menu places it
  local confirm
  confirm=$(wait_window "Confirm")   # "Are you sure you want to Exit?"
  xdotool windowfocus --sync "$confirm" 2>/dev/null || true
  xdotool key Return
  wait_ended $app 5 || { echo "Calcora One did not end on Exit"; exit 1; }
}

"$work/calcora" >"$work/calcora.log" 2>&1 &
app=$!
win=$(wait_window "Calcora One")
sleep 0.5
# put TEXT at a cell's centre: click it, type, and commit with Enter.
put() {
  click "$win" "$1" "$2"
  xdotool type --delay 15 "$3"
  xdotool key Return
}
put 70 124 Rent;  put 155 124 500
put 70 141 Food;  put 155 141 320.5
put 70 158 Total; put 155 158 "=SUM(B1:B2)"
sleep 0.3
import -window root "$work/typed.png" 2>/dev/null || true
save_as "$work/budget.vwb"
quit

"$work/calcora" "$work/budget.vwb" >>"$work/calcora.log" 2>&1 &
app=$!
win=$(wait_window "Calcora One  $work/budget.vwb")
sleep 0.3
save_as "$work/again.vwb"
quit

"$bin/calcora-convert" "$work/again.vwb" "$work/again.csv"
expected=$'Rent,500\nFood,320.5\nTotal,820.5'
actual=$(tr -d '\r' <"$work/again.csv")
if [ "$actual" != "$expected" ]; then
  echo "the reopened budget differs:"; printf '%s\n' "$actual"; exit 1
fi
echo "e2e: a typed budget survives save, restart and reopen"
