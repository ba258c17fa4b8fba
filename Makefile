# The two commands of the README, and the rest of the daily loop.
#   make run    set up, build everything and open the Quorix window
#   make test   set up, build everything and run every test
#   make serve  serve the site on http://127.0.0.1:$(PORT)/ as the window sees it
#   make bench  run the benchmarks
.PHONY: all setup build run test serve bench clean

PORT ?= 8123
# Debian's Emscripten runs its optimiser under Node and finds its modules here.
export NODE_PATH := /usr/share/nodejs
DESKTOP := build/native/shell/quorix-desktop

all: build

setup:
	@scripts/setup

# The wasm modules come first: the native build packs them into the executable.
build: setup
	@[ -f build/wasm/build.ninja ] || cmake --preset wasm >/dev/null
	@cmake --build --preset wasm
	@[ -f build/native/build.ninja ] || cmake --preset native >/dev/null
	@cmake --build --preset native

run: build
	$(DESKTOP)

test: build
	ctest --preset native -j2

serve: build
	$(DESKTOP) --serve $(PORT)

bench: build
	build/native/tests/shell_bench
	node tests/bench/calc.mjs
	node tests/bench/pdf-fusion.mjs
	node tests/bench/texte.mjs
	node tests/bench/qrcode.mjs
	xvfb-run -a dbus-run-session -- node tests/bench/startup.mjs 2>/dev/null

clean:
	rm -rf build
