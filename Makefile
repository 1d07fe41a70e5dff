# The two commands of a fresh machine are `make run` and `make test`; each
# first installs whatever Debian packages are missing: `run` what building and
# running the program needs, `test` the test tools too.

.PHONY: all deps deps-run deps-test deps-bench build run test test-sanitize test-fuzz build-sanitize build-fuzz \
        ctest-default ctest-sanitize ctest-fuzz bench soak-orca package clean

all: build

# The packages are checked once per make invocation: targets that call make
# again pass PIMAROK_DEPS=checked to the inner one.
PIMAROK_DEPS ?=
deps: deps-run
deps-run deps-test deps-bench:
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
	$(MAKE) --no-print-directory build-sanitize build-fuzz PIMAROK_DEPS=checked
	$(MAKE) --no-print-directory -j3 --output-sync=target ctest-default ctest-sanitize ctest-fuzz PIMAROK_DEPS=checked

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
	python3 bench/compare_frames.py build/bench-build
	python3 bench/run_startup.py build/bench-build
	./build/bench-build/bench/bench_handlers

# Minutes of random keys with the screen reader Orca listening, on the
# sanitizer build: the program must live to the closing Alt+F4.
ORCA_SOAK_SECONDS ?= 300
soak-orca: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	PIMAROK_PROGRAM=build/sanitize/pimarok /usr/bin/python3 tests/orca/soak_orca.py $(ORCA_SOAK_SECONDS)

# The Debian package, into build/package/.
package: deps-test
	cmake --preset default
	cmake --build --preset default
	cd build && cpack -B package

clean:
	rm -rf build
