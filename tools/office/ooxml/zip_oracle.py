"""Python's zipfile and openpyxl as the oracles of our archives and workbooks.

    zip_oracle.py write-zip OUT          an archive of stored and deflated entries, with a comment
    zip-read IN                          {name: sha256} of every entry, after zipfile's own CRC check
    crafted OUT KIND                     bomb | crc | dotdot | absolute | control | zip64
    xlsx-read IN                         openpyxl's reading: sheets, values and types, merges, panes
    xlsx-write OUT                       a workbook written by openpyxl
"""
import datetime
import hashlib
import io
import json
import sys
import zipfile


def contents():
    return {
        "petit.txt": b"court",
        "dossier/texte.txt": ("Bonjour \u00e9t\u00e9 " * 400).encode("utf-8"),
        "dossier/aleatoire.bin": bytes((i * 7919) % 251 for i in range(5000)),
        "vide.txt": b"",
    }


def write_zip(out):
    with zipfile.ZipFile(out, "w") as z:
        for name, data in contents().items():
            method = zipfile.ZIP_DEFLATED if name.endswith(".txt") and len(data) > 10 else zipfile.ZIP_STORED
            z.writestr(zipfile.ZipInfo(name, (2020, 5, 17, 10, 30, 0)), data, compress_type=method)
        z.writestr("dossier/", b"")
        z.comment = b"x" * 65535
    print(json.dumps({n: hashlib.sha256(d).hexdigest() for n, d in contents().items()}))


def zip_read(path):
    with zipfile.ZipFile(path) as z:
        bad = z.testzip()
        if bad is not None:
            raise SystemExit(f"CRC error in {bad}")
        print(json.dumps({i.filename: [hashlib.sha256(z.read(i)).hexdigest(), i.compress_type]
                          for i in z.infolist()}))


def crafted(out, kind):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        if kind == "bomb":
            # 300 MiB of zeros in about 300 KiB: beyond the reader's bound of one entry.
            z.writestr("zeros.bin", b"\0" * (300 << 20))
        elif kind == "bombs":
            # Three entries of 200 MiB each: every one within the entry bound, the whole beyond.
            for i in range(3):
                z.writestr(f"zeros{i}.bin", b"\0" * (200 << 20))
        elif kind == "crc":
            z.writestr(zipfile.ZipInfo("piece.txt"), b"contenu d'origine", compress_type=zipfile.ZIP_STORED)
        elif kind == "dotdot":
            z.writestr("pieces/../../evil.txt", b"x")
        elif kind == "absolute":
            z.writestr(zipfile.ZipInfo("/etc/evil.txt"), b"x")
        elif kind == "control":
            z.writestr("a\x01b.txt", b"x")
    data = bytearray(buf.getvalue())
    if kind == "crc":
        # One byte of the stored data changed after the fact: the CRC no longer matches.
        at = data.index(b"contenu d'origine")
        data[at] ^= 0x20
    with open(out, "wb") as f:
        f.write(data)


def cell_json(c):
    v = c.value
    if isinstance(v, datetime.datetime):
        return [v.date().isoformat(), "d"]
    if isinstance(v, datetime.date):
        return [v.isoformat(), "d"]
    return [v, c.data_type]


def xlsx_read(path):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    out = {"title": wb.properties.title, "creator": wb.properties.creator, "sheets": []}
    for ws in wb.worksheets:
        cells = {c.coordinate: cell_json(c) for row in ws.iter_rows() for c in row if c.value is not None}
        out["sheets"].append({
            "name": ws.title,
            "cells": cells,
            "merges": sorted(str(m) for m in ws.merged_cells.ranges),
            "freeze": ws.freeze_panes,
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
            "formats": {c.coordinate: c.number_format for row in ws.iter_rows() for c in row if c.value is not None},
            "bold": sorted(c.coordinate for row in ws.iter_rows() for c in row if c.font and c.font.b),
        })
    print(json.dumps(out, ensure_ascii=False))


def xlsx_write(out):
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Ventes"
    ws.append(["Produit", "Prix", "Quantité", "Total", "Date"])
    ws.append(["Café", 2.5, 4, "=B2*C2", datetime.date(2026, 7, 29)])
    ws.append(["Thé", 3.25, 2, "=B3*C3", datetime.date(1900, 3, 1)])
    ws.append([True, None, -1e-7, 1e21])
    ws["E4"] = 45000.75
    ws["E4"].number_format = "dd/mm/yyyy"
    ws["F5"] = 12
    ws["F5"].number_format = '#,##0.00 "€"'
    ws.merge_cells("A6:C6")
    ws["A6"] = "fusion"
    wb.create_sheet("Notes")["B2"] = "texte & <balises>"
    wb.save(out)


if __name__ == "__main__":
    op = sys.argv[1]
    {"write-zip": lambda: write_zip(sys.argv[2]), "zip-read": lambda: zip_read(sys.argv[2]),
     "crafted": lambda: crafted(sys.argv[2], sys.argv[3]), "xlsx-read": lambda: xlsx_read(sys.argv[2]),
     "xlsx-write": lambda: xlsx_write(sys.argv[2])}[op]()
