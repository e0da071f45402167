#!/usr/bin/env bash
# Starts the real Calcora One on a workbook of 100 rows, opens the Quick
# Preview from its tool button, pages down, and prints from the preview
# through the print dialog into a PDF file, whose pages hold the rows.
bin=$1
work=$2
source "$(dirname "$0")/xvfb_session.bash"

rm -rf "$work" && mkdir -p "$work"
cp "$bin/calcora" "$work/"
# English help chosen before, so that no first-start notice stands in the way.
printf 'EngHelps.hlp\r\n' >"$work/CalHelp.dat"
: >"$work/CalList.dat"
{ for i in $(seq 1 100); do printf 'Row %d,%d\r\n' "$i" "$((i * 3))"; done; } >"$work/rows.csv"
"$work/calcora" "$work/rows.csv" >"$work/calcora.log" 2>&1 &
app=$!

win=$(wait_window "Calcora One  $work/rows.csv")
sleep 0.5
click "$win" 144 32            # Print Preview
preview=$(wait_window "Quick Preview")
sleep 0.5
import -window root "$work/preview_first.png"
# The first page begins with row 1; a page of A4 holds 54 rows of the sheet.
convert "$work/preview_first.png" -crop 400x60+0+49 "$work/top_first.png"
click "$preview" 380 28        # &Down
sleep 0.5
import -window root "$work/preview_second.png"
convert "$work/preview_second.png" -crop 400x60+0+49 "$work/top_second.png"
if compare -metric AE "$work/top_first.png" "$work/top_second.png" null: 2>/dev/null; then
  echo "Down did not change the page shown"; exit 1
fi

click "$preview" 600 28        # &Print...
dialog=$(wait_window "Print")
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
import -window root "$work/print_dialog.png"
xdotool key Return
pdf=""
for _ in $(seq 100); do
  pdf=$(find "$HOME" -name '*.pdf' -size +1k 2>/dev/null | head -n 1)
  [ -n "$pdf" ] && break
  sleep 0.1
done
if [ -z "$pdf" ]; then echo "printing wrote no PDF file"; exit 1; fi
sleep 0.5
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
if [ "$pages" != "2" ]; then echo "the PDF has $pages pages, not 2"; exit 1; fi
if ! pdftotext -f 2 -l 2 "$pdf" - | grep -q "Row 100"; then echo "the second page lacks row 100"; exit 1; fi
if ! pdftotext -f 1 -l 1 "$pdf" - | grep -q "Page 1"; then echo "the first page lacks its footer"; exit 1; fi
kill $app
echo "e2e: the Quick Preview paged down and printed the sheet into a two-page PDF"
