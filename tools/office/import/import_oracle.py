"""Independent readers for the table import's tests: Python's codecs, csv and openpyxl.

    import_oracle.py encode FILE.json DIR   texts → DIR/<i>.<encoding> bytes, for each encoding
    import_oracle.py cp1252                 the 251 bytes Windows-1252 defines, decoded: JSON
    import_oracle.py split FILE SEP         the records of a UTF-8 text file: JSON rows
    import_oracle.py xlsx FILE              the first sheet: [[{"v": text, "t": data_type}]]
"""
import codecs
import csv
import io
import json
import os
import sys

ENCODINGS = {
    "utf-8": lambda t: t.encode("utf-8"),
    "utf-8-bom": lambda t: codecs.BOM_UTF8 + t.encode("utf-8"),
    "utf-16le": lambda t: codecs.BOM_UTF16_LE + t.encode("utf-16-le"),
    "utf-16be": lambda t: codecs.BOM_UTF16_BE + t.encode("utf-16-be"),
    "windows-1252": lambda t: t.encode("cp1252"),
}


def main():
    cmd = sys.argv[1]
    if cmd == "encode":
        texts = json.load(open(sys.argv[2], encoding="utf-8"))
        for i, t in enumerate(texts):
            for name, enc in ENCODINGS.items():
                try:
                    data = enc(t)
                except UnicodeEncodeError:
                    continue  # a text Windows-1252 cannot hold
                with open(os.path.join(sys.argv[3], "%d.%s" % (i, name)), "wb") as f:
                    f.write(data)
    elif cmd == "cp1252":
        out = {}
        for b in range(256):
            try:
                out[str(b)] = bytes([b]).decode("cp1252")
            except UnicodeDecodeError:
                pass
        print(json.dumps(out))
    elif cmd == "split":
        text = open(sys.argv[2], encoding="utf-8", newline="").read()
        sep = "\t" if sys.argv[3] == "tab" else sys.argv[3]
        rows = [r for r in csv.reader(io.StringIO(text, newline=""), delimiter=sep, quotechar='"', doublequote=True, strict=True)]
        print(json.dumps(rows))
    elif cmd == "xlsx":
        import openpyxl

        ws = openpyxl.load_workbook(sys.argv[2]).worksheets[0]
        rows = []
        for row in ws.iter_rows():
            rows.append([{"v": None if c.value is None else str(c.value), "t": c.data_type} for c in row])
        print(json.dumps(rows))


main()
