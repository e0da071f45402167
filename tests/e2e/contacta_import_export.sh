#!/usr/bin/env bash
# Starts the real Contacta on an empty address book, imports a vCard file of
# another address book through the pop-up menu and the file dialog, exports
# all contacts as CSV the same way, and checks both files.
bin=$1
work=$2
data=$(cd "$(dirname "$0")/../contacta/data" && pwd)
source "$(dirname "$0")/xvfb_session.bash"

fresh_work contacta
: >"$work/Address.dat"
# A home of its own: the file dialog starts in its empty Documents folder and
# remembers nothing of other runs.
mkdir -p "$work/home/Documents"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$work/contacta" >"$work/contacta.log" 2>&1 &

# menu_item UP: opens the list's pop-up menu and picks the item UP places
# from its end.
menu_item() {
  xdotool mousemove --window "$win" 100 100 click 3
  sleep 0.5
  for _ in $(seq "$1"); do xdotool key Up; done
  xdotool key Return
}
# answer_file TITLE PATH: types the path into the file dialog of that title.
answer_file() {
  local dialog
  dialog=$(wait_window "$1")
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 10 "$2"
  xdotool key Return
}
close_information() {
  wait_window "Information" >/dev/null
  sleep 0.3
  import -window root "$work/$1.png" 2>/dev/null || true
  xdotool key Return
  sleep 0.3
}

win=$(wait_window "Address Book")
sleep 0.5
menu_item 2                    # Import Contacts...
answer_file "Import Contacts" "$data/kaddressbook.vcf"
close_information imported
if ! grep -q $'^Anke de Vries\r$' "$work/Address.dat"; then
  echo "the import wrote no contact:"; cat -A "$work/Address.dat"; exit 1
fi
[ "$(wc -l <"$work/Address.dat")" -eq 14 ] || { echo "expected two contacts:"; cat -A "$work/Address.dat"; exit 1; }

menu_item 1                    # Export Contacts...
answer_file "Export Contacts" "$work/contacts.csv"
close_information exported
expected=$(printf '\xef\xbb\xbfName,E-mail Address,Primary Phone,Home Street,Home City,Home Postal Code,Birthday\r\nAnke de Vries,anke@example.nl,+31 6 1234 5678,Keizersgracht 12,Amsterdam,1015 CS,1985-04-12\r\n' | od -An -tx1)
actual=$(head -n 2 "$work/contacts.csv" | od -An -tx1)
if [ "$expected" != "$actual" ]; then echo "contacts.csv differs:"; cat -A "$work/contacts.csv"; exit 1; fi
echo "e2e: contacts imported from a vCard file and exported as CSV through the window"
