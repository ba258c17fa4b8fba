#!/bin/sh
# Builds the office family's libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time on seeds written by our own
# writers and by Python's zipfile.
#
#   tools/office/fuzz/run.sh [SECONDS] [WORKDIR]     (defaults: 120 seconds, /tmp/quorix-fuzz-office)
#
# Findings (crash-*, timeout-*, oom-*) are written into WORKDIR/findings; the exit status is
# libFuzzer's. Every input that once crashed or hung a reader is kept in regressions/ beside
# this script and replayed first on every run.
set -eu
seconds=${1:-120}
work=${2:-/tmp/quorix-fuzz-office}
here=$(cd "$(dirname "$0")" && pwd)
office=$(dirname "$here")
core=$(dirname "$office")/core
mkdir -p "$work/corpus" "$work/findings"

sh "$here/../../../tests/lib/fuzz-build.sh" "$work" office_fuzz "$office" "$core" -- "$office/ooxml/engine.cpp" "$office/proof-dossier/engine.cpp" "$office/sheet/engine.cpp" "$core/zip.cpp" \
         "$core/inflate.cpp" "$core/deflate.cpp" "$core/checksums.cpp" "$core/utf8.cpp" "$core/sha256.cpp" "$core/csv.cpp" "$here/office_fuzz.cpp"

# Seeds: a ZIP of stored and deflated entries, a workbook and a dossier (each behind the byte
# that selects its reader), and a few formulas.
python3 - "$work/corpus" <<'PY'
import io, json, hashlib, sys, zipfile
out = sys.argv[1]
def z(entries):
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w") as f:
        for n, d, m in entries: f.writestr(n, d, compress_type=m)
    return b.getvalue()
D, S = zipfile.ZIP_DEFLATED, zipfile.ZIP_STORED
open(f"{out}/zip", "wb").write(b"\0" + z([("a.txt", b"a" * 300, D), ("b/c.bin", bytes(range(256)), S)]))
wb = z([("xl/workbook.xml", b'<workbook><sheets><sheet name="F" r:id="rId1"/></sheets></workbook>', D),
        ("xl/_rels/workbook.xml.rels", b'<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>', D),
        ("xl/sharedStrings.xml", b"<sst><si><t>x</t></si><si><r><t>a</t></r><rPh><t>p</t></rPh></si></sst>", D),
        ("xl/styles.xml", b'<styleSheet><numFmts><numFmt numFmtId="164" formatCode="0.00 &quot;\xe2\x82\xac&quot;"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/></cellXfs></styleSheet>', D),
        ("xl/worksheets/sheet1.xml", b'<worksheet><sheetData><row><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>45000.75</v></c><c r="C1"><f t="shared" si="0">A1*$B$1</f></c><c r="C2"><f t="shared" si="0"/></c><c r="D1" t="inlineStr"><is><t>i</t></is></c></row></sheetData><mergeCells><mergeCell ref="A1:B1"/></mergeCells></worksheet>', D)])
open(f"{out}/xlsx", "wb").write(b"\1" + wb)
p = b"piece"
m = json.dumps({"schema": "quorix.dossier-preuve.v1", "pieces": [{"nom": "p.txt", "taille": 5, "sha256": hashlib.sha256(p).hexdigest()}]}).encode()
open(f"{out}/dossier", "wb").write(b"\2" + z([("quorix-manifeste.json", m, D), ("pieces/p.txt", p, S)]))
open(f"{out}/formules", "wb").write(b"\3" + "=SOMME(A2:B3;1)\t=SI(A1>2;\"a\";B1)\n1,5\t=TEXTE(45000;\"jj/mm/aaaa\")\n=RECHERCHEV(2;A2:B3;2)\t=A1\n=NB.SI(A2:A3;\">=0\")\t=-2^2%".encode())
PY

cd "$work/findings"
exec "$work/office_fuzz" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=65536 "$work/corpus" "$here/regressions"
