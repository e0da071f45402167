#!/usr/bin/env python3
"""File sizes of whole-row formats: writes a small xlsx whose every other
row of 512 carries a row format (as spreadsheets write banded rows),
converts it to the native format with calcora-convert, and reports both
sizes and the time taken; then converts the native file back to xlsx and
checks that the rows are still formatted there.

usage: row_formats_size.py --convert BUILD/bin/calcora-convert [--rows 512]
"""
import argparse
import os
import re
import subprocess
import tempfile
import time
import zipfile

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>"""
RELS = """<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Bands" sheetId="1" r:id="rId1"/></sheets></workbook>"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>"""
STYLES = """<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="10"/><name val="Arial"/></font></fonts><fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid"><fgColor rgb="FFDDEEFF"/></patternFill></fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="2"><xf/><xf fillId="2" applyFill="1"/></cellXfs></styleSheet>"""


def write_xlsx(path, rows):
    data = '<row r="1" s="1" customFormat="1"><c r="A1"><v>1</v></c></row>' + "".join(
        f'<row r="{r}" s="1" customFormat="1"/>' for r in range(3, rows + 1, 2))
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
             f'spreadsheetml/2006/main"><sheetData>{data}</sheetData></worksheet>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/styles.xml", STYLES)
        z.writestr("xl/worksheets/sheet1.xml", sheet)


def convert(tool, source, target):
    start = time.monotonic()
    subprocess.run([tool, source, target], check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--convert", required=True)
    parser.add_argument("--rows", type=int, default=512)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        xlsx = os.path.join(work, "bands.xlsx")
        native = os.path.join(work, "bands.vwb")
        again = os.path.join(work, "again.xlsx")
        write_xlsx(xlsx, args.rows)
        to_native = convert(args.convert, xlsx, native)
        to_xlsx = convert(args.convert, native, again)
        with zipfile.ZipFile(again) as z:
            sheet = z.read("xl/worksheets/sheet1.xml").decode()
        formatted = len(re.findall(r'<row [^>]*customFormat="1"', sheet))
        print(f"xlsx {os.path.getsize(xlsx)} bytes -> native {os.path.getsize(native)} bytes "
              f"in {to_native:.2f} s; back to xlsx {os.path.getsize(again)} bytes in {to_xlsx:.2f} s, "
              f"{formatted} of {args.rows // 2} formatted rows kept")


if __name__ == "__main__":
    main()
