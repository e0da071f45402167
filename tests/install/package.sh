#!/usr/bin/env bash
# Makes the Debian package with CPack, checks what it declares, and where the
# superuser's rights are at hand installs it on this machine, starts both
# installed programs under Xvfb from a fresh home (Calcora One with a
# workbook whose path holds a blank and a non-ASCII letter), checks that
# their data files go to the user's folder and never to /usr/bin, and
# removes the package again, also when a step fails.
set -euo pipefail
build=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "package: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/velmora_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6core6 libc6 qt6-qpa-plugins; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
listing=$(dpkg-deb -c "$deb")
for f in usr/bin/calcora usr/bin/contacta usr/share/applications/calcora.desktop; do
  grep -q " \./$f\$" <<<"$listing" || fail "the package holds no /$f"
done

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "SKIPPED: installing the package needs root or password-less sudo; the package was built and checked"
  exit 77
fi
# One package test on the machine at a time: two would remove each other's.
exec 9>"${TMPDIR:-/tmp}/velmora-package-test.lock"
flock 9
# A run that was killed outright (a timeout) could not remove what it
# installed; its mark says the package is this test's to remove.
mark=/var/tmp/velmora-package-test.installed
if [ -e "$mark" ]; then
  "${as_root[@]}" dpkg -r velmora >/dev/null 2>&1 || true
  "${as_root[@]}" rm -f "$mark"
fi
if dpkg-query -W -f '${Status}' velmora 2>/dev/null | grep -q 'installed'; then
  echo "SKIPPED: a velmora package is installed on this machine already, and this test leaves it alone"
  exit 77
fi

source "$(dirname "$0")/../e2e/xvfb_session.bash"
installed=""
remove_package() {
  kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "$installed" ]; then
    "${as_root[@]}" dpkg -r velmora >"$work/remove.log" 2>&1 || cat "$work/remove.log"
    "${as_root[@]}" rm -f "$mark"
  fi
}
trap remove_package EXIT

installed=1
"${as_root[@]}" touch "$mark"
"${as_root[@]}" dpkg -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i failed"; }
for f in /usr/bin/calcora /usr/bin/contacta /usr/share/applications/calcora.desktop; do
  [ -e "$f" ] || fail "$f was not installed"
done

data=$XDG_DATA_HOME/velmora
/usr/bin/contacta >"$work/contacta.log" 2>&1 &
contacta=$!
wait_window "Address Book" >/dev/null || { cat "$work/contacta.log"; fail "the installed Contacta showed no window"; }
# The contact file is found when the window is first activated.
for _ in $(seq 50); do [ -f "$data/Address.dat" ] && break; sleep 0.1; done
[ -f "$data/Address.dat" ] || fail "Contacta made no Address.dat in $data"
kill "$contacta"
wait "$contacta" 2>/dev/null || true

# The first start's notices belong to the history and language files; with
# both there the window opens straight on the workbook.
mkdir -p "$data"
: >"$data/CalList.dat"
printf 'EngHelps.hlp\r\n' >"$data/CalHelp.dat"
book="$work/my böok.csv"
printf 'Item,Amount\r\nTea,12\r\n' >"$book"
/usr/bin/calcora "$book" >"$work/calcora.log" 2>&1 &
calcora=$!
wait_window "Calcora One  $book" >/dev/null || { cat "$work/calcora.log"; fail "the installed Calcora One did not open $book"; }
import -window root "$work/calcora.png" 2>/dev/null || true
# F1 finds the help book where the package put it.
xdotool windowfocus --sync "$(wait_window "Calcora One  $book")" key F1 2>/dev/null || true
wait_window "Help Topics: Calcora One Help" >/dev/null || { cat "$work/calcora.log"; fail "F1 opened no help in the installed Calcora One"; }
import -window root "$work/help.png" 2>/dev/null || true
kill "$calcora"
wait "$calcora" 2>/dev/null || true
for f in Address.dat CalList.dat CalHelp.dat; do
  [ ! -e "/usr/bin/$f" ] || fail "/usr/bin/$f was written"
done

"${as_root[@]}" dpkg -r velmora >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg -r failed"; }
installed=""
"${as_root[@]}" rm -f "$mark"
[ ! -e /usr/bin/calcora ] || fail "/usr/bin/calcora is still there after dpkg -r"
! dpkg-query -W -f '${Status}' velmora 2>/dev/null | grep -q ' installed' || fail "the package is still installed"
echo "package: built, installed, both programs started from /usr/bin, removed"
