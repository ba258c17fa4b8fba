#!/bin/sh
# Builds the reader's libFuzzer target with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs it for a bounded time on a seed corpus made by independent producers; before it, the
# TrueType reader's target runs for a quarter of that time on the subset kept in ttf-seed/.
#
#   tools/pdf/fuzz/run.sh [SECONDS] [WORKDIR]     (defaults: 120 seconds, /tmp/quorix-fuzz-pdf)
#
# Findings (crash-*, timeout-*, oom-*) are written into WORKDIR/findings; the exit status is
# libFuzzer's. Every input that once crashed the reader is kept in regressions/ beside this
# script and replayed first on every run.
set -eu
seconds=${1:-120}
work=${2:-/tmp/quorix-fuzz-pdf}
here=$(cd "$(dirname "$0")" && pwd)
pdf=$(dirname "$here")
core=$(dirname "$pdf")/core
mkdir -p "$work/corpus" "$work/findings"

# One object per source, compiled side by side (through ccache when it is there, so a rerun
# only compiles what changed), then linked with libFuzzer.
cxx="clang++"
command -v ccache >/dev/null && cxx="ccache clang++"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I$pdf -I$core"
mkdir -p "$work/obj"
objects=""
pids=""
for f in "$pdf"/*.cpp "$core/inflate.cpp" "$core/deflate.cpp" "$core/checksums.cpp" "$core/utf8.cpp" "$core/png.cpp" "$here/lecteur_fuzz.cpp"; do
    case "$f" in *_test.cpp|*_bench.cpp|*/wasm.cpp|*/registre.cpp|*/note.cpp) continue ;; esac
    o="$work/obj/$(basename "$f" .cpp).o"
    $cxx $flags -c "$f" -o "$o" &
    pids="$pids $!"
    objects="$objects $o"
done
for p in $pids; do wait "$p"; done
clang++ -fsanitize=fuzzer,address,undefined $objects -o "$work/lecteur_fuzz"
# The font target shares every object but the reader's entry point.
$cxx $flags -c "$here/ttf_fuzz.cpp" -o "$work/obj/ttf_fuzz.o"
clang++ -fsanitize=fuzzer,address,undefined $(echo "$objects" | sed "s| [^ ]*/lecteur_fuzz.o||") "$work/obj/ttf_fuzz.o" -o "$work/ttf_fuzz"
mkdir -p "$work/corpus-ttf" "$work/findings-ttf"
(cd "$work/findings-ttf" && "$work/ttf_fuzz" -max_total_time=$((seconds / 4 + 1)) -timeout=25 -rss_limit_mb=2048 \
    -max_len=65536 "$work/corpus-ttf" "$here/ttf-seed")

# Seeds: files written at run time by Ghostscript (with bookmarks and a named destination),
# qpdf and cairo, when they are installed.
seed="$work/seed"
mkdir -p "$seed"
if command -v ps2pdf >/dev/null; then
    printf '%%!PS\n[ /Title (Un) /Count 1 /Page 1 /OUT pdfmark [ /Title (Sous) /Page 2 /View [/XYZ 0 100 0] /OUT pdfmark\n[ /Dest /nom /Page 2 /DEST pdfmark [ /Title (Site) /Action << /Subtype /URI /URI (https://exemple.fr) >> /OUT pdfmark\n/Helvetica findfont 12 scalefont setfont 72 700 moveto (Bonjour) show showpage\n<< /PageSize [300 400] >> setpagedevice 20 200 moveto (Deux) show showpage\n' > "$seed/a.ps"
    ps2pdf "$seed/a.ps" "$work/corpus/gs.pdf"
    if command -v qpdf >/dev/null; then
        qpdf --object-streams=generate "$work/corpus/gs.pdf" "$work/corpus/objstm.pdf"
        qpdf --linearize "$work/corpus/gs.pdf" "$work/corpus/lin.pdf"
        qpdf --qdf "$work/corpus/gs.pdf" "$work/corpus/qdf.pdf"
        qpdf --stream-data=compress --rotate=+90:1 "$work/corpus/gs.pdf" "$work/corpus/rot.pdf"
    fi
fi
if command -v rsvg-convert >/dev/null; then
    printf "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'><text x='10' y='50'>cairo</text></svg>" > "$seed/a.svg"
    rsvg-convert -f pdf -o "$work/corpus/cairo.pdf" "$seed/a.svg"
fi

cd "$work/findings"
exec "$work/lecteur_fuzz" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=262144 \
    "$work/corpus" "$here/regressions"
