#!/bin/sh
# Builds a libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer: the
# sources compiled side by side (through ccache when there is one), then linked.
#
#   tests/lib/fuzz-build.sh WORKDIR NAME INCLUDE_DIR… -- SOURCE…
#
# Objects go to WORKDIR/obj, the executable to WORKDIR/NAME.
set -eu
work=$1; name=$2; shift 2
includes=""
while [ "$1" != "--" ]; do includes="$includes -I$1"; shift; done
shift
mkdir -p "$work/obj"
cxx="clang++"
command -v ccache >/dev/null && cxx="ccache clang++"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined$includes"
objects=""
pids=""
for f in "$@"; do
    o="$work/obj/$(basename "$(dirname "$f")")-$(basename "$f" .cpp).o"
    $cxx $flags -c "$f" -o "$o" &
    pids="$pids $!"
    objects="$objects $o"
done
for p in $pids; do wait "$p"; done
clang++ -fsanitize=fuzzer,address,undefined $objects -o "$work/$name"
