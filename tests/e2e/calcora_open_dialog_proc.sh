#!/usr/bin/env bash
# Starts the real Calcora One, opens the Open dialog, walks it into /proc and
# types the name of /proc/kmsg, a file whose reading waits for the next
# kernel message. The dialog must keep answering: Escape closes it within a
# bound, and the main window still takes the File menu and Exit.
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
xdotool key --window "$win" ctrl+o
dialog=$(wait_window "Open")
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool type --delay 10 "/proc/"
xdotool key Return
sleep 1
xdotool type --delay 10 "kmsg"
sleep 2
import -window root "$work/proc-dialog.png" 2>/dev/null || true

# gone DIALOG SECONDS: true once the window is no longer visible.
gone() {
  for _ in $(seq $(($2 * 10))); do
    xdotool search --onlyvisible --name "^Open\$" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
xdotool key Escape
if ! gone "$dialog" 10; then
  echo "the Open dialog on /proc stopped answering"
  exit 1
fi

click "$win" 18 8              # the File menu
sleep 0.3; xdotool key x  # E&xit by its access key, wherever the menu places it
confirm=$(wait_window "Confirm")
xdotool windowfocus --sync "$confirm" 2>/dev/null || true
xdotool key Return
wait_ended $app 10 || { echo "Calcora One did not end after the dialog on /proc"; exit 1; }
echo "e2e: the Open dialog went into /proc, named /proc/kmsg and still answered"
