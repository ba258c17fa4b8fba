#!/bin/sh
# Builds the shell's libFuzzer target (HTTP requests to the loopback server, URLs of the app
# scheme) with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs it for a
# bounded time on a small seed corpus.
#
#   shell/fuzz/run.sh [SECONDS] [WORKDIR]     (defaults: 60 seconds, /tmp/quorix-fuzz-http)
#
# Findings (crash-*, timeout-*, oom-*) are written into WORKDIR/findings; the exit status is
# libFuzzer's. Inputs that once failed are kept in regressions/ beside this script and
# replayed first on every run.
set -eu
seconds=${1:-60}
work=${2:-/tmp/quorix-fuzz-http}
here=$(cd "$(dirname "$0")" && pwd)
shell=$(dirname "$here")
core=$(dirname "$shell")/tools/core
mkdir -p "$work/corpus" "$work/findings" "$work/obj"

cxx="clang++"
command -v ccache >/dev/null && cxx="ccache clang++"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I$shell -I$shell/packer -I$core"
objects=""
pids=""
for f in "$shell/app_scheme.cpp" "$shell/asset_table.cpp" "$shell/security.cpp" "$shell/loopback_server.cpp" \
         "$shell/packer/pack.cpp" "$core/utf8.cpp" "$core/sha256.cpp" "$core/base64.cpp" "$here/http_fuzz.cpp"; do
    o="$work/obj/$(basename "$f" .cpp).o"
    $cxx $flags -c "$f" -o "$o" &
    pids="$pids $!"
    objects="$objects $o"
done
for p in $pids; do wait "$p"; done
clang++ -fsanitize=fuzzer,address,undefined $objects $(pkg-config --libs libbrotlienc libbrotlidec) -pthread -o "$work/http_fuzz"

printf 'GET / HTTP/1.1\r\nHost: x\r\n\r\nHEAD /tools/_ui?v=1 HTTP/1.1\r\nConnection: close\r\n\r\n' > "$work/corpus/pipelined"
printf 'GET http://127.0.0.1:8123/calcul-tva/ HTTP/1.0\r\n\r\n' > "$work/corpus/absolute"
printf 'POST /x HTTP/1.1\r\nConnection: keep-alive\r\n\r\n' > "$work/corpus/post"
printf '/r%%C3%%A9sum%%C3%%A9.txt?x#y' > "$work/corpus/url"
printf '%%ff%%2e%%2e/%%2e%%2e/etc/passwd' > "$work/corpus/dots"

cd "$work/findings"
exec "$work/http_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    "$work/corpus" "$here/regressions"
