#!/bin/sh
# Builds the RFM reader's libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time, seeded with the tool's fixture.
#
#   tools/marketing/fuzz/run.sh [SECONDS] [WORKDIR]     (defaults: 60 seconds, /tmp/quorix-fuzz-rfm)
#
# Findings (crash-*, timeout-*, oom-*) are written into WORKDIR/findings; the exit status is
# libFuzzer's.
set -eu
seconds=${1:-60}
work=${2:-/tmp/quorix-fuzz-rfm}
here=$(cd "$(dirname "$0")" && pwd)
family=$(dirname "$here")
core=$(dirname "$family")/core
mkdir -p "$work/corpus" "$work/findings"

sh "$here/../../../tests/lib/fuzz-build.sh" "$work" rfm_fuzz "$family" "$core" -- "$family/rfm-segments/engine.cpp" "$core/engine.cpp" "$core/csv.cpp" "$core/utf8.cpp" "$here/rfm_fuzz.cpp"

cp "$family/rfm-segments/commandes.csv" "$work/corpus/"
cd "$work/findings"
exec "$work/rfm_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "$work/corpus"
