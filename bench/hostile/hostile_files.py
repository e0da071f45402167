#!/usr/bin/env python3
"""Hostile workbooks and text files, built on the fly: each case is small on
disk (a few kilobytes to a few megabytes) and says, inside, that it is far
larger: a formula bomb, a text cell of hundreds of megabytes, sheets that
all read one part, an element with millions of attributes, a CSV line of a
gigabyte. The table of cases holds what the reader must answer; the runner
(run_hostile.py) converts each one and checks the answer, the time and the
peak memory.

Nothing here is committed as a large file: every case is written by a
function into a folder the caller names.
"""
import os
import random
import string
import zipfile
import zlib

MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
MiB = 1 << 20


def rels(entries):
    body = "".join('<Relationship Id="%s" Type="%s/%s" Target="%s"/>' % (i, REL_NS, t, target)
                   for i, t, target in entries)
    return '<Relationships xmlns="%s">%s</Relationships>' % (PKG_REL_NS, body)


def workbook_xml(sheet_count=1, same_part=False):
    sheets = "".join('<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i + 1, i + 1, 1 if same_part else i + 1)
                     for i in range(sheet_count))
    return '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>' % (MAIN_NS, REL_NS, sheets)


class Package:
    """An xlsx package written entry by entry; big parts are streamed."""

    def __init__(self, path):
        self.zip = zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9)
        self.zip.writestr("[Content_Types].xml",
                          '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                          '<Default Extension="xml" ContentType="application/xml"/></Types>')
        self.zip.writestr("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")]))

    def add(self, name, text):
        self.zip.writestr(name, text)

    def stream(self, name, pieces):
        with self.zip.open(name, "w", force_zip64=True) as out:
            for piece in pieces:
                out.write(piece.encode() if isinstance(piece, str) else piece)

    def close(self):
        self.zip.close()


def simple_book(path, sheet_pieces, extra=None):
    """One sheet whose XML comes from sheet_pieces; extra parts by name."""
    p = Package(path)
    p.add("xl/workbook.xml", workbook_xml())
    entries = [("rId1", "worksheet", "worksheets/sheet1.xml")]
    for i, name in enumerate(extra or {}):
        entries.append(("rId%d" % (i + 2), "sharedStrings", name.split("/", 1)[1]))
    p.add("xl/_rels/workbook.xml.rels", rels(entries))
    for name, pieces in (extra or {}).items():
        p.stream(name, pieces)
    p.stream("xl/worksheets/sheet1.xml", sheet_pieces)
    p.close()


NOISE = random.Random(14)


def noise(n=4):
    return "".join(NOISE.choice(string.ascii_letters) for _ in range(n))


def repeated(head, unit, count, tail, rare=None, every=64, batch=4096):
    """head, count units, tail. Every every-th unit is rare() instead, so
    that the part shrinks in the zip about as well as real sheets do and
    passes the compression-ratio cap: the caps inside must catch it."""
    yield head
    done = 0
    while done < count:
        n = min(batch, count - done)
        if rare:
            yield "".join(rare() if (done + i) % every == 0 else unit for i in range(n))
        else:
            yield unit * n
        done += n
    yield tail


def formula_bomb(path):
    """Shared formulas that stand for 4 million cells, in half a megabyte."""
    def rows():
        yield ('<worksheet xmlns="%s"><sheetData><row><c><f t="shared" ref="A1:XFD1000" si="0">'
               'B1*2+SUM(C1:XFD1)</f></c>' % MAIN_NS)
        for r in range(1000):
            if r:
                yield "<row>"
            yield from repeated("", '<c><f t="shared" si="0"/></c>', 4000 - (r == 0), "</row>",
                                rare=lambda: '<c><v>%s</v></c>' % NOISE.randrange(99))
        yield "</sheetData></worksheet>"
    simple_book(path, rows())


def array_bomb(path):
    """Array formulas over whole sheets, in every cell of a column."""
    def rows():
        yield '<worksheet xmlns="%s"><sheetData>' % MAIN_NS
        for r in range(1, 20001):
            yield '<row r="%d"><c r="A%d"><f t="array" ref="A%d:XFD1048576">B:B*C:C</f></c></row>' % (r, r, r)
        yield "</sheetData></worksheet>"
    simple_book(path, rows())


def huge_text(path):
    """A shared text of 500 MB."""
    sst = repeated('<sst xmlns="%s"><si><t>' % MAIN_NS, "x" * 1020, 500 * 1024, "</t></si></sst>",
                   rare=lambda: "x" * 1016 + noise(4), every=1, batch=1024)
    sheet = '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>' \
        % MAIN_NS
    simple_book(path, [sheet], {"xl/sharedStrings.xml": sst})


def many_strings(path):
    """Eighty million empty shared texts."""
    sst = repeated('<sst xmlns="%s">' % MAIN_NS, "<si/>", 80 * 1000 * 1000, "</sst>",
                   rare=lambda: "<si><t>%s</t></si>" % noise(2), every=96)
    sheet = '<worksheet xmlns="%s"><sheetData/></worksheet>' % MAIN_NS
    simple_book(path, [sheet], {"xl/sharedStrings.xml": sst})


def sheets_one_part(path):
    """Thousands of sheets that all read the same small part."""
    p = Package(path)
    p.add("xl/workbook.xml", workbook_xml(4000, same_part=True))
    p.add("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml")]))
    p.add("xl/worksheets/sheet1.xml",
          '<worksheet xmlns="%s"><cols><col min="1" max="16384" width="3" customWidth="1" hidden="1"/></cols>'
          '<sheetData><row r="1048576" ht="30" customHeight="1" hidden="1"><c r="XFD1048576"><v>1</v></c></row>'
          '</sheetData></worksheet>' % MAIN_NS)
    p.close()


def many_sheets(path):
    """Four thousand sheets, each with its own small part."""
    p = Package(path)
    p.add("xl/workbook.xml", workbook_xml(4000))
    p.add("xl/_rels/workbook.xml.rels", rels([("rId%d" % (i + 1), "worksheet", "worksheets/s%d.xml" % i)
                                              for i in range(4000)]))
    for i in range(4000):
        p.add("xl/worksheets/s%d.xml" % i, '<worksheet xmlns="%s"><cols><col min="1" max="16384" width="3" '
              'customWidth="1"/></cols><sheetData><row r="1048576" ht="30" customHeight="1"><c r="XFD1048576">'
              '<v>1</v></c></row></sheetData></worksheet>' % MAIN_NS)
    p.close()


def many_attributes(path):
    """One element with 80 million attributes."""
    units = repeated('<worksheet xmlns="%s"><sheetData><row ' % MAIN_NS, 'a="" ', 80 * 1000 * 1000,
                     "/></sheetData></worksheet>", rare=lambda: '%s="" ' % noise(3), every=48)
    simple_book(path, units)


def deep_nesting(path):
    """A million nested elements."""
    simple_book(path, repeated('<worksheet xmlns="%s">' % MAIN_NS, "<a>", 1000000, "</worksheet>",
                               rare=lambda: "<%s>" % noise(3), every=8))


def many_styles(path):
    """Two million cell formats."""
    p = Package(path)
    p.add("xl/workbook.xml", workbook_xml())
    p.add("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml"),
                                              ("rId2", "styles", "styles.xml")]))
    p.stream("xl/styles.xml", repeated('<styleSheet xmlns="%s"><cellXfs count="2000000">' % MAIN_NS,
                                       '<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>', 2000000,
                                       "</cellXfs></styleSheet>",
                                       rare=lambda: '<xf numFmtId="%d"/>' % NOISE.randrange(50), every=16))
    p.add("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData/></worksheet>' % MAIN_NS)
    p.close()


def many_cells(path):
    """Two sheets of 21 million numbers each: more cells than the reader
    takes, in parts that each pass the zip's caps."""
    p = Package(path)
    p.add("xl/workbook.xml", workbook_xml(2))
    p.add("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/s1.xml"),
                                              ("rId2", "worksheet", "worksheets/s2.xml")]))
    for name in ("s1", "s2"):
        def rows():
            yield '<worksheet xmlns="%s"><sheetData>' % MAIN_NS
            for _ in range(2100):
                yield "<row>"
                yield from repeated("", "<c><v>1</v></c>", 10000, "</row>",
                                    rare=lambda: "<c><v>%d</v></c>" % NOISE.randrange(9), every=32)
            yield "</sheetData></worksheet>"
        p.stream("xl/worksheets/%s.xml" % name, rows())
    p.close()


def csv_long_line(path, size=1000 * MiB):
    """One CSV line of a gigabyte: one field, then short ones."""
    with open(path, "wb") as f:
        block = b"y" * MiB
        for _ in range(size // MiB):
            f.write(block)
        f.write(b",1,2\n")


def csv_long_field(path):
    """A quoted field of 32 MB."""
    with open(path, "wb") as f:
        f.write(b'a,"')
        f.write(b"z" * (32 * MiB))
        f.write(b'",b\n1,2,3\n')


def native_empty_run(path):
    """A native workbook whose cells section holds a run of no numbers."""
    def chunk(tag, payload):
        body = tag + len(payload).to_bytes(4, "little") + payload
        return body + zlib.crc32(body).to_bytes(4, "little")

    def varint(v):
        out = bytearray()
        while v >= 0x80:
            out.append((v & 0x7F) | 0x80)
            v >>= 7
        out.append(v)
        return bytes(out)

    def text(s):
        raw = s.encode()
        return varint(len(raw)) + raw
    header = b"\x89VWB\r\n\x1a\n" + (1).to_bytes(2, "little") + (1).to_bytes(2, "little")
    header += zlib.crc32(header).to_bytes(4, "little")
    book = text("") + text("") + text("Arial") + text("") + varint(0) + varint(1) + text("Sheet1")
    cells = varint(0) + bytes([1]) + varint(0) + varint(0) + varint(0) + b"\0"
    with open(path, "wb") as f:
        f.write(header + chunk(b"BOOK", book) + chunk(b"CELL", cells) + chunk(b"END ", b""))


# name, builder, the message the converter must give (a part of it), and
# the bounds the runner checks: seconds and peak MiB.
CASES = [
    ("formula_bomb.xlsx", formula_bomb, "more than 2,000,000 formulas", 20, 1500),
    ("array_bomb.xlsx", array_bomb, None, 30, 1500),
    ("huge_text.xlsx", huge_text, "larger than 8 MiB", 10, 600),
    ("many_strings.xlsx", many_strings, "more than 16,000,000 shared texts", 20, 1500),
    ("sheets_one_part.xlsx", sheets_one_part, "read the same part", 10, 600),
    ("many_sheets.xlsx", many_sheets, "column settings too often", 20, 1500),
    ("many_attributes.xlsx", many_attributes, "more than 256 attributes", 20, 1000),
    ("deep_nesting.xlsx", deep_nesting, "more than 256 deep", 10, 600),
    ("many_styles.xlsx", many_styles, "more than 1,048,576 cell formats", 20, 1000),
    ("many_cells.xlsx", many_cells, "more than 40,000,000 filled cells", 60, 3000),
    ("long_line.csv", csv_long_line, "texts longer than 32,767 characters (cut)", 120, 1300),
    ("long_field.csv", csv_long_field, "texts longer than 32,767 characters (cut)", 20, 600),
    ("empty_run.vwb", native_empty_run, "hold an empty run", 5, 200),
]


def build(folder, names=None):
    os.makedirs(folder, exist_ok=True)
    paths = []
    for name, builder, *_ in CASES:
        if names and name not in names:
            continue
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            builder(path)
        paths.append(path)
    return paths


if __name__ == "__main__":
    import sys
    build(sys.argv[1] if len(sys.argv) > 1 else "hostile", sys.argv[2:])
