#!/usr/bin/env bash
# Starts the real Contacta under a window manager that places windows itself
# (openbox) and checks what a user would see: the window stands at the centre
# of the screen, the pop-up menu opens where the list was clicked, and the
# first drag moves the window by as far as the mouse went.
bin=$1
work=$2
source "$(dirname "$0")/xvfb_session.bash"
start_window_manager

fresh_work contacta
printf 'Alice\r\na@x\r\n1\r\ns\r\nt\r\nc\r\nb\r\n' >"$work/Address.dat"
"$work/contacta" >"$work/contacta.log" 2>&1 &

# position WINDOW: "x y" of its top-left corner on the screen.
position() {
  xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
}
expect_position() {
  local actual
  actual=$(position "$1")
  [ "$actual" = "$2" ] || { echo "$3: at $actual, expected $2"; import -window root "$work/failure.png" 2>/dev/null; exit 1; }
}

win=$(wait_window "Address Book")
sleep 0.5
# 1280 x 800 screen, 598 x 441 window.
expect_position "$win" "341 179" "window"

xdotool mousemove --window "$win" 100 100 click 3   # right-click on the list
sleep 0.5
menu=""
for w in $(xdotool search --onlyvisible --classname contacta); do
  [ "$w" != "$win" ] && menu=$w
done
[ -n "$menu" ] || { echo "no pop-up menu"; exit 1; }
import -window root "$work/menu.png" 2>/dev/null || true
expect_position "$menu" "441 279" "pop-up menu"
xdotool key Escape
sleep 0.3

# Drag by the blue area between the list and the entry panel.
xdotool mousemove --window "$win" 300 291
xdotool mousedown 1
sleep 0.2
xdotool mousemove_relative -- 20 10
sleep 0.1
xdotool mousemove_relative -- 30 20
sleep 0.2
xdotool mouseup 1
sleep 0.5
expect_position "$win" "391 209" "window after a drag"
echo "e2e: window centred before it was shown, menu and drag where the mouse was"
