# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# The two commands of a fresh machine are `make run` and `make test`; each
# first installs whatever Debian packages are missing: `run` only what building
# and running the program needs (scripts/deps/run.list), `test` the test tools,
# the packaging tools, the arm64 cross build and what the benchmarks build with
# too (every scripts/deps/test*.list and bench.list). The Makefile builds with
# the developers' preset `dev`, whose warnings are errors.

.PHONY: all deps deps-run deps-test deps-bench deps-package build run test test-sanitize test-fuzz \
        test-arm64 build-sanitize build-fuzz build-arm64 ctest-default ctest-sanitize ctest-fuzz \
        ctest-arm64 arm64-beside-tests bench soak-orca package clean \
        windows deps-windows build-windows test-windows ctest-windows \
        deps-roots test-roots test-offscreen

all: build

# The cores this run may use: nproc honours the CPU affinity and the cgroup's
# quota, where the machine's own count does not. Every build step and test
# set takes its share from here (JOBS=N overrides it): the compilers through
# CMAKE_BUILD_PARALLEL_LEVEL, CMake's moc step through CMAKE_AUTOGEN_PARALLEL,
# the test sets through ctest's -j, the package builds and clazy through nproc.
JOBS ?= $(shell nproc)
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
# Two sets of window tests run side by side, each with half of the cores (at
# least two: most of their time is spent waiting for servers they start); the
# arm64 set runs under qemu, a quarter.
TEST_JOBS := $(shell echo $$(( $(JOBS) / 2 > 2 ? $(JOBS) / 2 : 2 )))
ARM64_TEST_JOBS := $(shell echo $$(( $(JOBS) / 4 > 1 ? $(JOBS) / 4 : 1 )))
# A compiler cache, where the test tools brought one (scripts/deps/test.list):
# a commit built before, in this tree or in a fresh root of the same release
# (scripts/clean-root keeps a cache per release), costs little to build again.
# Looked up when a configure step runs, after its packages are installed; a
# tree configured with it is set back to the plain compilers where it is gone.
COMPILER_CACHE = $(if $(shell command -v ccache 2>/dev/null),ccache)
CONFIGURE_FLAGS = -DCMAKE_AUTOGEN_PARALLEL=$(JOBS) \
	-DCMAKE_C_COMPILER_LAUNCHER=$(COMPILER_CACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(COMPILER_CACHE)

# The packages are checked once per make invocation: targets that call make
# again pass PIMAROK_DEPS=checked to the inner one.
PIMAROK_DEPS ?=
deps: deps-run
deps-run deps-test deps-bench deps-package deps-windows deps-roots:
	@if [ "$(PIMAROK_DEPS)" != checked ]; then ./scripts/install-deps $(@:deps-%=%); fi

# The program alone, in build/; `make test` builds the tests and benchmarks as well.
build: deps-run
	cmake --preset dev $(CONFIGURE_FLAGS)
	cmake --build --preset dev --target pimarok

run: build
	./build/pimarok

# Every test on the normal build; beside it, every one that tests the
# program's own code again under AddressSanitizer and UndefinedBehaviorSanitizer,
# a minute of fuzzing of the row logic, and the logic, offscreen window and
# hardening tests of the arm64 cross build under qemu-user. The normal,
# sanitizer and fuzz builds come first, each on all cores; then the four sets
# of tests run at the same time, each one's output shown whole when it ends.
# The only compilers beside the tests that watch a real window run at a low
# priority, in the time the fuzzing minute leaves: the arm64 build (its tests
# follow it) and the package builds of the package tests. The test build
# compiles the benchmarks too, so that the static checks see their code. The
# build trees are siblings: build/, build-sanitize/, build-fuzz/, build-arm64/
# (and build-bench/).
test: deps-test
	@if [ -n "$(WINDOWS_IF_CACHED)" ] && [ "$(PIMAROK_DEPS)" != checked ]; then ./scripts/install-deps windows; fi
	cmake --preset dev -DPIMAROK_BENCH=ON $(CONFIGURE_FLAGS)
	cmake --build --preset dev
	$(MAKE) --no-print-directory build-sanitize build-fuzz $(WINDOWS_IF_CACHED:%=build-%) PIMAROK_DEPS=checked
	$(MAKE) --no-print-directory -j5 --output-sync=target ctest-default ctest-sanitize ctest-fuzz \
		arm64-beside-tests $(WINDOWS_IF_CACHED:%=ctest-%) PIMAROK_DEPS=checked

# The same `make test` as a newcomer's: in fresh roots of Debian 12 and 13 made
# by mmdebstrap, each with a clone of HEAD, beside the Debian package built in
# a fresh buildd root of each and Debian testing's build with its offscreen
# tests; one summary line each (scripts/test-roots). Needs root and the
# Debian archive; CI runs this.
test-roots: deps-roots
	./scripts/test-roots

# The program and the tests that need no display: the row logic and the
# window on Qt's offscreen platform (what Debian testing's entry runs).
test-offscreen: deps-package
	cmake --preset dev $(CONFIGURE_FLAGS)
	cmake --build --preset dev
	ctest --preset default -j$(TEST_JOBS) -L '^(row|window)$$'

arm64-beside-tests:
	cmake --preset arm64 $(CONFIGURE_FLAGS)
	nice -n 15 cmake --build --preset arm64
	ctest --preset arm64 -j$(ARM64_TEST_JOBS)

test-sanitize: build-sanitize
	ctest --preset sanitize -j$(TEST_JOBS)

test-fuzz: build-fuzz
	ctest --preset fuzz

test-arm64: build-arm64
	ctest --preset arm64 -j$(ARM64_TEST_JOBS)

build-sanitize: deps-test
	cmake --preset sanitize $(CONFIGURE_FLAGS)
	cmake --build --preset sanitize

build-fuzz: deps-test
	cmake --preset fuzz $(CONFIGURE_FLAGS)
	cmake --build --preset fuzz

build-arm64: deps-test
	cmake --preset arm64 $(CONFIGURE_FLAGS)
	cmake --build --preset arm64

ctest-default:
	ctest --preset default -j$(TEST_JOBS)

ctest-sanitize:
	ctest --preset sanitize -j$(TEST_JOBS)

ctest-fuzz:
	ctest --preset fuzz

ctest-arm64:
	ctest --preset arm64 -j$(ARM64_TEST_JOBS)

# Benchmarks: start-up against the same picture painted by one widget (after
# checking that it is the same picture) and bare Qt windows, on X11 in time,
# memory and instructions, and on weston and sway; the handlers' instructions,
# CPU time and growth; and under Orca, each step's events and the time to
# what Orca says for it, against a plain Qt window.
bench: deps-bench
	cmake --preset bench $(CONFIGURE_FLAGS)
	cmake --build --preset bench
	PYTHONPATH=tests python3 bench/compare_frames.py build-bench
	PYTHONPATH=tests python3 bench/run_startup.py build-bench
	PYTHONPATH=tests python3 bench/count_instructions.py build-bench
	PYTHONPATH=tests python3 bench/wayland_startup.py build-bench
	PYTHONPATH=tests python3 bench/screen_reader_steps.py build-bench
	./build-bench/bench/bench_handlers

# Minutes of random keys with the screen reader Orca listening, on the
# sanitizer build: the program must live to the closing Alt+F4.
ORCA_SOAK_SECONDS ?= 300
soak-orca: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	PYTHONPATH=tests PIMAROK_PROGRAM=build-sanitize/pimarok /usr/bin/python3 tests/orca/soak_orca.py $(ORCA_SOAK_SECONDS)

# The Debian source and binary packages, with dpkg-buildpackage from a clean
# copy of the tree, into build/package/first/. (The package tests build a
# second, varied one beside it and the arm64 packages.)
package: deps-package
	bash tests/package/build_packages.sh . build/package first

clean:
	rm -rf build build-sanitize build-fuzz build-arm64 build-bench build-windows


# Windows, cross-built here: Qt for Windows is built once from Debian's
# qt6-base source into a cache outside the work tree (scripts/windows/build-qt;
# see the README for its cost); then the program, its portable zip and its
# installer go into build-windows/.
windows: deps-windows
	./scripts/windows/build --package

# The Windows build's tests under Wine, each in a Windows of its own. `make
# test` runs them too whenever Qt for Windows is in the cache: building that
# would not fit a test run.
WINDOWS_IF_CACHED := $(if $(wildcard $(shell ./scripts/windows/qt-cache-dir 2>/dev/null)/.complete),windows)

test-windows: build-windows ctest-windows

build-windows: deps-windows
	./scripts/windows/build --package

ctest-windows:
	ctest --test-dir build-windows -L '^(row|windows)$$' -j$(TEST_JOBS) --output-on-failure
