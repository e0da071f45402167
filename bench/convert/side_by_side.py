#!/usr/bin/env python3
"""Side-by-side conversion of xlsx to CSV: calcora-convert, Gnumeric's
ssconvert and LibreOffice headless, on the same machine in one run.

Two inputs, both saved by LibreOffice so that they are what users get from
elsewhere: 1,000,000 numbers (10,000 rows of 100 columns) and 100,000 rows
of two numbers with three formula columns. Each tool converts each input
--runs times; the best wall time and the peak resident memory (from
/usr/bin/time) are reported with the ratios against the faster peer.

usage: side_by_side.py --convert BUILD/bin/calcora-convert [--runs 3] [--work DIR]
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile

COLS = [chr(ord("A") + i) for i in range(26)]


def column_name(i):
    name = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        name = chr(ord("A") + r) + name
    return name


def write_xlsx(path, rows):
    """A plain xlsx from rows of numbers or ("=formula", cached) pairs."""
    sheet = ['<?xml version="1.0" encoding="UTF-8"?><worksheet '
             'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>']
    for r, row in enumerate(rows, start=1):
        cells = []
        for c, v in enumerate(row):
            ref = column_name(c) + str(r)
            if isinstance(v, tuple):
                cells.append('<c r="%s"><f>%s</f><v>%r</v></c>' % (ref, v[0], v[1]))
            else:
                cells.append('<c r="%s"><v>%r</v></c>' % (ref, v))
        sheet.append('<row r="%d">%s</row>' % (r, "".join(cells)))
    sheet.append("</sheetData></worksheet>")
    rel = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
           '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" '
           'Target="%s"/></Relationships>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>')
        z.writestr("_rels/.rels", rel % ("officeDocument", "xl/workbook.xml"))
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                   'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                   '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", rel % ("worksheet", "worksheets/sheet1.xml"))
        z.writestr("xl/worksheets/sheet1.xml", "".join(sheet))


def make_inputs(work, profile):
    rnd = random.Random(7)
    numbers = [[round(rnd.uniform(-1e6, 1e6), rnd.randint(0, 6)) for _ in range(100)] for _ in range(10000)]
    formulas = []
    for r in range(1, 100001):
        a, b = rnd.randint(1, 1000), round(rnd.uniform(0, 100), 2)
        formulas.append([a, b, ("A%d*B%d" % (r, r), a * b), ("IF(A%d>500,A%d-B%d,B%d)" % (r, r, r, r), 0),
                         ("ROUND(SQRT(A%d)+B%d/3,4)" % (r, r), 0)])
    plain = os.path.join(work, "plain")
    os.makedirs(plain, exist_ok=True)
    write_xlsx(os.path.join(plain, "numbers.xlsx"), numbers)
    write_xlsx(os.path.join(plain, "formulas.xlsx"), formulas)
    # LibreOffice saves them again: the inputs are then files it wrote.
    for name in ("numbers.xlsx", "formulas.xlsx"):
        subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
                        "xlsx:Calc MS Excel 2007 XML", "--outdir", work, os.path.join(plain, name)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [os.path.join(work, "numbers.xlsx"), os.path.join(work, "formulas.xlsx")]


def measure(command):
    """Wall seconds and peak resident MiB of one run."""
    out = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + command, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    if out.returncode != 0:
        raise RuntimeError("failed: %s\n%s" % (" ".join(command), out.stderr[-2000:]))
    seconds, kib = out.stderr.strip().splitlines()[-1].split()
    return float(seconds), int(kib) / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--convert", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--work")
    args = parser.parse_args()
    for tool in ("soffice", "ssconvert"):
        if not shutil.which(tool):
            sys.exit("%s is not installed" % tool)
    work = args.work or tempfile.mkdtemp(prefix="convert-bench-")
    profile = os.path.join(work, "lo-profile")
    inputs = make_inputs(work, profile)
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)
    tools = {
        "calcora-convert": lambda src: [args.convert, src, os.path.join(out, "calcora.csv")],
        "ssconvert": lambda src: ["ssconvert", src, os.path.join(out, "gnumeric.csv")],
        "libreoffice": lambda src: ["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                                    "--convert-to", "csv", "--outdir", out, src],
    }
    print("%-14s %-16s %9s %10s" % ("input", "tool", "best s", "peak MiB"))
    for src in inputs:
        results = {}
        for name, command in tools.items():
            runs = [measure(command(src)) for _ in range(args.runs)]
            results[name] = (min(r[0] for r in runs), max(r[1] for r in runs))
            print("%-14s %-16s %9.2f %10.1f" % (os.path.basename(src), name, *results[name]), flush=True)
        peer = min(("ssconvert", "libreoffice"), key=lambda n: results[n][0])
        ours = results["calcora-convert"]
        print("%-14s faster peer %s: %.1fx the speed, %.2f of the peak memory" % (
            os.path.basename(src), peer, results[peer][0] / max(ours[0], 0.01), ours[1] / results[peer][1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
