#!/bin/sh
# Builds the image family's libFuzzer target (EXIF reading and metadata stripping) with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it for a bounded time, seeded with
# the family's fixtures.
#
#   tools/image/fuzz/run.sh [SECONDS] [WORKDIR]     (defaults: 60 seconds, /tmp/quorix-fuzz-exif)
#
# Findings (crash-*, timeout-*, oom-*) are written into WORKDIR/findings; the exit status is
# libFuzzer's.
set -eu
seconds=${1:-60}
work=${2:-/tmp/quorix-fuzz-exif}
here=$(cd "$(dirname "$0")" && pwd)
family=$(dirname "$here")
core=$(dirname "$family")/core
mkdir -p "$work/corpus" "$work/findings" "$work/obj"

cxx="clang++"
command -v ccache >/dev/null && cxx="ccache clang++"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I$family -I$core"
objects=""
pids=""
for f in "$family/exif.cpp" "$family/exif-read/engine.cpp" "$family/exif-strip/engine.cpp" "$core/engine.cpp" \
         "$core/checksums.cpp" "$here/exif_fuzz.cpp"; do
    o="$work/obj/$(basename "$(dirname "$f")")-$(basename "$f" .cpp).o"
    $cxx $flags -c "$f" -o "$o" &
    pids="$pids $!"
    objects="$objects $o"
done
for p in $pids; do wait "$p"; done
clang++ -fsanitize=fuzzer,address,undefined $objects -o "$work/exif_fuzz"

cp "$family"/fixtures/*.jpg "$family"/fixtures/*.png "$family"/fixtures/*.webp "$work/corpus/"
cd "$work/findings"
exec "$work/exif_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "$work/corpus"
