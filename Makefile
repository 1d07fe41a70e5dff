# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# The two commands of a fresh machine are `make run` and `make test`; each
# first installs whatever Debian packages are missing: `run` what building and
# running the program needs, `test` the test tools too.

.PHONY: all deps deps-run deps-test deps-bench build run test test-sanitize test-fuzz build-sanitize build-fuzz \
        ctest-default ctest-sanitize ctest-fuzz bench package clean \
        windows deps-windows build-windows test-windows ctest-windows

all: build

# The packages are checked once per make invocation: targets that call make
# again pass PIMAROK_DEPS=checked to the inner one.
PIMAROK_DEPS ?=
deps: deps-run
deps-run deps-test deps-bench deps-windows:
	@if [ "$(PIMAROK_DEPS)" != checked ]; then ./scripts/install-deps $(@:deps-%=%); fi

# The program alone; `make test` builds the tests and benchmarks as well.
build: deps-run
	cmake --preset default
	cmake --build --preset default --target pimarok

run: build
	./build/pimarok

# Every test on the normal build; beside it, every one that tests the
# program's own code again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a minute of fuzzing of the row logic. The three builds come first, each
# on all cores; then the three sets of tests run at the same time, each one's
# output shown whole when it ends, with no compiler competing with the tests
# that watch a real window. The test build compiles the benchmarks too, so
# that the static checks see their code.
test: deps-test
	cmake --preset default -DPIMAROK_BENCH=ON
	cmake --build --preset default
	$(MAKE) --no-print-directory build-sanitize build-fuzz $(WINDOWS_IF_CACHED:%=build-%) PIMAROK_DEPS=checked
	$(MAKE) --no-print-directory -j3 --output-sync=target ctest-default ctest-sanitize ctest-fuzz \
	    $(WINDOWS_IF_CACHED:%=ctest-%) PIMAROK_DEPS=checked

test-sanitize: build-sanitize
	ctest --preset sanitize

test-fuzz: build-fuzz
	ctest --preset fuzz

build-sanitize: deps-test
	cmake --preset sanitize
	cmake --build --preset sanitize

build-fuzz: deps-test
	cmake --preset fuzz
	cmake --build --preset fuzz

ctest-default:
	ctest --preset default

ctest-sanitize:
	ctest --preset sanitize

ctest-fuzz:
	ctest --preset fuzz

# Benchmarks: start-up against the same picture painted by one widget (after
# checking that it is the same picture) and bare Qt windows; the handlers' CPU
# time and growth.
bench: deps-bench
	cmake --preset bench
	cmake --build --preset bench
	PYTHONPATH=tests python3 bench/compare_frames.py build/bench-build
	PYTHONPATH=tests python3 bench/run_startup.py build/bench-build
	./build/bench-build/bench/bench_handlers

# The Debian package, into build/package/.
package: deps-test
	cmake --preset default
	cmake --build --preset default
	cd build && cpack -B package

clean:
	rm -rf build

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
	ctest --test-dir build-windows -L '^(row|windows)$$' -j8 --output-on-failure
