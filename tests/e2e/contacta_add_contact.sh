#!/usr/bin/env bash
# Starts the real Contacta on an empty address book, adds a contact with the
# mouse and keyboard, and checks "Address.dat" byte for byte.
bin=$1
work=$2
source "$(dirname "$0")/xvfb_session.bash"

fresh_work contacta
: >"$work/Address.dat"
"$work/contacta" >"$work/contacta.log" 2>&1 &
app=$!

win=$(wait_window "Address Book")
sleep 0.5
click "$win" 546 96            # New
xdotool key ctrl+a
xdotool type --delay 20 "Zoe Example"
click "$win" 160 367           # the e-mail box
xdotool type --delay 20 'zoe@example.org'
click "$win" 420 326           # the street box
xdotool type --delay 20 '7 Main Road'
click "$win" 546 148           # Save
wait_window "Confirm" >/dev/null
xdotool key Return
sleep 0.5
import -window root "$work/after_save.png" 2>/dev/null || true

expected=$(printf 'Zoe Example\r\nzoe@example.org\r\nNo Telephone/Cell/Fax\r\n7 Main Road\r\nNo Town Name\r\nNo Postal Code\r\nNo Birthday\r\n' | od -An -tx1)
actual=$(od -An -tx1 "$work/Address.dat")
if [ "$expected" != "$actual" ]; then
  echo "Address.dat differs:"; cat -A "$work/Address.dat"; exit 1
fi
click "$win" 546 278           # Exit
wait_ended $app 5 || { echo "Contacta did not end on Exit"; exit 1; }
echo "e2e: contact added through the window and written byte for byte"
