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
mkdir -p "$work/corpus" "$work/findings"

sh "$here/../../../tests/lib/fuzz-build.sh" "$work" exif_fuzz "$family" "$core" -- "$family/exif.cpp" "$family/exif-read/engine.cpp" "$family/exif-strip/engine.cpp" "$core/engine.cpp" \
         "$core/checksums.cpp" "$here/exif_fuzz.cpp"

cp "$family"/fixtures/*.jpg "$family"/fixtures/*.png "$family"/fixtures/*.webp "$work/corpus/"
cd "$work/findings"
exec "$work/exif_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "$work/corpus"
