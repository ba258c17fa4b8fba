# The two commands of the README, and the rest of the daily loop.
#   make run    set up, build everything and open the Quorix window
#   make test   set up, build everything and run every test
#   make serve  serve the site on http://127.0.0.1:$(PORT)/ as the window sees it
#   make page   rebuild only what the pages need (engine modules, preview site)
#   make serve-preview   serve the preview site, read again each time `make page` rewrites it
#   make bench  run the benchmarks
.PHONY: all setup build run test serve page serve-preview bench clean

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

# The developer loop: after a change to an engine or a view, the pages only need the wasm
# modules and the preview site (no shell, runner or tests), which serve-preview shows.
page:
	@[ -f build/wasm/build.ninja ] && [ -f build/native/build.ninja ] || $(MAKE) build
	@cmake --build --preset wasm
	@cmake --build --preset native --target site-preview

serve-preview: page
	$(DESKTOP) --serve $(PORT) --assets build/native/site/preview.qxa

bench: build
	build/native/tests/shell_bench
	node tests/bench/calc.mjs
	node tests/bench/pdf-fusion.mjs
	node tests/bench/texte.mjs
	node tests/bench/qrcode.mjs
	xvfb-run -a dbus-run-session -- node tests/bench/startup.mjs 2>/dev/null

clean:
	rm -rf build
