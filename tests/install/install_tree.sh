#!/usr/bin/env bash
# Installs the build into a scratch root (DESTDIR, prefix /usr) and checks
# the tree a package would hold: the programs and nothing of the build tree,
# valid desktop entries whose icons are there, the converter's manual page,
# and the workbook file type known by its content once the desktop's MIME
# database is built from the installed definition.
set -euo pipefail
build=$1
root=$2
probe=$3
rm -rf "$root" && mkdir -p "$root"
DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >"$root/install.log"
usr=$root/dest/usr
fail() { echo "install tree: $*"; exit 1; }

expected=(
  bin/calcora bin/contacta bin/calcora-convert
  share/applications/calcora.desktop share/applications/contacta.desktop
  share/mime/packages/velmora-workbook.xml
  share/icons/hicolor/scalable/apps/calcora.svg share/icons/hicolor/scalable/apps/contacta.svg
  share/icons/hicolor/scalable/mimetypes/application-x-velmora-workbook.svg
  share/icons/hicolor/48x48/apps/calcora.png share/icons/hicolor/256x256/apps/contacta.png
  share/icons/hicolor/16x16/mimetypes/application-x-velmora-workbook.png
  share/man/man1/calcora-convert.1.gz
  share/velmora/help/EngHelps.vhb share/velmora/help/Afrhelp.vhb
)
for f in "${expected[@]}"; do [ -e "$usr/$f" ] || fail "missing /usr/$f"; done
for f in bin/calcora bin/contacta bin/calcora-convert; do [ -x "$usr/$f" ] || fail "/usr/$f is not executable"; done
# The about library is the programs' own, in a private folder, never on
# the system's library path.
about=$(find "$usr/lib" -path '*/velmora/libInfopane.so')
[ -n "$about" ] || fail "the about library is not in the private library folder"
[ "$(ls "$root/dest")" = usr ] || fail "files outside /usr: $(ls "$root/dest")"
if find "$root/dest" -name '*.dat' | grep -q .; then fail "a data file of the build tree was installed"; fi
for f in "$usr"/bin/*; do
  if readelf -d "$f" | grep -E 'RPATH|RUNPATH' | grep -qF "$build"; then fail "$f still looks in the build tree"; fi
done

for entry in "$usr"/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -e "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry names icon $icon, which is not installed"
  exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$usr/bin/$exe" ] || fail "$entry starts $exe, which is not installed"
done
grep -q '^Exec=calcora %F$' "$usr/share/applications/calcora.desktop" || fail "Calcora One must take the files it is offered"
grep -q 'application/x-velmora-workbook;' "$usr/share/applications/calcora.desktop" || fail "Calcora One does not offer to open workbooks"
zcat "$usr/share/man/man1/calcora-convert.1.gz" | grep -q '^\.SH EXIT STATUS' || fail "the manual page has no exit statuses"

# The installed converter runs from the tree alone and makes a workbook.
work=$root/work
mkdir -p "$work"
"$usr/bin/calcora-convert" --version | grep -q '^calcora-convert ' || fail "the installed converter does not run"
printf 'Tea,12\r\nBread,4.5\r\n' | "$usr/bin/calcora-convert" --from csv - "$work/book.vwb"
cp "$work/book.vwb" "$work/no-extension"
cp "$work/book.vwb" "$work/named-wrongly.csv"
printf 'Tea,12\r\n' >"$work/plain.vwb"

update-mime-database "$usr/share/mime" 2>/dev/null
# The system's own types stay in view, so that plain text is known as text.
types=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" XDG_DATA_DIRS="$usr/share:/usr/share" "$probe" "$work/book.vwb" "$work/no-extension" "$work/named-wrongly.csv" "$work/plain.vwb")
want=$'application/x-velmora-workbook\napplication/x-velmora-workbook\napplication/x-velmora-workbook'
[ "$(head -n 3 <<<"$types")" = "$want" ] || fail "a workbook was not known by its content: $types"
[ "$(sed -n 4p <<<"$types")" = text/plain ] || fail "text named .vwb was taken for $(sed -n 4p <<<"$types") by its content"
echo "install tree: ${#expected[@]} expected files, valid entries, workbook known by content"
