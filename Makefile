# The two commands of the README. Each installs what is missing, configures and builds.
BUILD ?= build
SANITIZED ?= build-sanitized
WINDOWS ?= build-windows
WEB ?= build-web
JOBS ?= $(shell nproc)
# Quiet: no make's "Entering directory" line for each of CMake's inner makes, and none of
# the lines with which a build that found nothing to do goes through its targets.
MAKEFLAGS += --no-print-directory
SHELL := bash
.SHELLFLAGS := -o pipefail -c
QUIET = sed -u -E '/^\[ *[0-9]+%\] (Built target|Automatic MOC and UIC for target) /d'

.PHONY: run test soak build build-sanitized windows web deps format package screenshots bench bench-offscreen bench-memory bench-web-memory

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) | $(QUIET)

# The same code with AddressSanitizer and UndefinedBehaviorSanitizer.
build-sanitized: deps
	@cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINSCRIBED_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZED) -j $(JOBS) | $(QUIET)

# The program for 64-bit Windows: a portable zip and an installer, written into
# $(WINDOWS). Qt for Windows is built once and cached (see README).
windows: deps
	@bash scripts/windows/build.sh $(WINDOWS) $(JOBS)

# The program for the browser: a folder for any static web server, and a zip of it,
# written into $(WEB). Qt for WebAssembly is built once and cached (see README).
web: deps
	@bash scripts/web/build.sh $(WEB) $(JOBS)

# The program alone is built, then started. Without a display it says so in one line, with
# status 1, which make takes quietly: its own Error line would only repeat it.
run: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target inscribed-angle | $(QUIET)
	@$(BUILD)/app/inscribed-angle || [ $$? -eq 1 ]

# Every test, in the plain build, again under the sanitizers, the Windows build under Wine,
# and the browser build in three browser engines.
test: build build-sanitized windows web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(SANITIZED) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)
	@bash scripts/windows/test.sh $(WINDOWS) $(JOBS)
	@bash scripts/web/test.sh $(WEB) $(BUILD)

# A million random user actions against the sanitized build; SEED=n repeats a run.
soak: build-sanitized
	@cd $(SANITIZED) && QT_QPA_PLATFORM=offscreen RANDOM_ACTIONS=$${ACTIONS:-1000000} \
		RANDOM_SEED=$${SEED:-random} QTEST_FUNCTION_TIMEOUT=86400000 ASAN_OPTIONS=abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 tests/tst_random

# CPU per pointer move of the program under a private X server, against a bare window that
# repaints its whole canvas per move; the last line gives the ratios. ROUNDS=n, MOVES=n.
bench: build
	@bash bench/realpath.sh $(BUILD)

# A step's share, with the raster painting it recorded, and a repaint's, on the offscreen
# platform, each against one copy of the whole canvas.
bench-offscreen: build
	@QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_hotpaths --benchmark_color=false

# The resident size after start-up and after a minute of dragging.
bench-memory: build
	@QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_hotpaths --drag-seconds=60

# Main-thread time per move of the browser build in headless Chromium, against a bare Qt
# window for WebAssembly and against JSXGraph; its frame rate with the CPU slowed 4x and its
# start over a throttled network. The last line gives the ratios. ROUNDS=n, MOVES=n.
.PHONY: bench-web
bench-web: web
	@bash scripts/web/bench.sh $(WEB)/site

# The browser page's memory while P is dragged for a minute (DRAG_SECONDS=n).
bench-web-memory: web
	@node bench/web/memory.mjs $(WEB)/site $${DRAG_SECONDS:-60}

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The Debian package, written into the build directory.
package: build
	@cd $(BUILD) && cpack -G DEB

# The README's screenshots, into docs/.
screenshots: build
	@bash scripts/screenshots.sh $(BUILD)
