#!/usr/bin/env python3
"""Side-by-side number formatting: our format engine and LibreOffice Calc's
TEXT() on the same values and codes, one line per case, differences marked.

LibreOffice follows the same format-code language but differs on purpose
in places, and the report marks those lines: its calendar has no
1900-02-29 (serial 60), its TEXT() has no column width for General (so no
eleven-character limit), it drops the minus of a negative number rounded
to zero and the bare point of "#.##", and it does not round a time to the
second before taking it apart.

usage: side_by_side.py --cli BUILD/bin/format_cli [--soffice soffice]
"""
import argparse
import csv
import os
import subprocess
import sys
import tempfile

CASES = [
    (1234.567, "#,##0.00"), (-1234.5, '"R "#,##0.00;[Red]"R "-#,##0.00'), (0.256, "0%"),
    (2.675, "0.00"), (1.005, "0.00"), (-0.4, "0"), (5, "#.##"), (3.1, "0.0??"),
    (12345, "0.00E+00"), (12345, "##0.0E+0"), (0.000123, "0.0E-0"), (1e-300, "0.00E+00"),
    (1.25, "# ?/?"), (3.14159, "# ??/??"), (0, "# ?/?"), (1.3, "# ?/8"), (-1.5, "# ?/?"),
    (1234567, "0,"), (-5, "0;(0)"), (0, '0;-0;"nil"'), (-5, "0;;0"), (150, "[>100]0;0"),
    (45292, "yyyy-mm-dd dddd"), (60, "yyyy-mm-dd"), (61, "d mmm yyyy"), (0.75, "h:mm AM/PM"),
    (1.5, "[h]:mm"), (0.999999, "h:mm:ss"), (0.0000115740740741, "mm:ss.00"),
    (0.00000123, "General"), (123456789012, "General"), (1.0 / 3, "General"),
]


def ours(cli):
    lines = "".join("%r\t%s\n" % (v, c) for v, c in CASES)
    out = subprocess.run([cli], input=lines, capture_output=True, text=True, check=True).stdout
    return out.split("\n")[: len(CASES)]


def libreoffice(soffice, work):
    src = os.path.join(work, "cases.csv")
    with open(src, "w") as f:
        for v, c in CASES:
            f.write('"=TEXT(%r;""%s"")"\n' % (v, c.replace('"', '""""')))
    subprocess.run([soffice, "--headless", "--infilter=CSV:44,34,76,1,,0,false,false,false,false,false,-1",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76", "--outdir",
                    os.path.join(work, "out"), src], capture_output=True, check=True, timeout=300)
    with open(os.path.join(work, "out", "cases.csv"), newline="") as f:
        return [row[0] if row else "" for row in csv.reader(f, delimiter="\t")]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--soffice", default="soffice")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as work:
        a, b = ours(args.cli), libreoffice(args.soffice, work)
    differ = 0
    for (v, c), x, y in zip(CASES, a, b):
        mark = " " if x == y else "*"
        differ += x != y
        print("%s %-22r %-34s %-18r %r" % (mark, v, c, x, y))
    print("%d of %d differ (marked *)" % (differ, len(CASES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
