# The two commands of a fresh machine are `make run` and `make test`; each
# first installs whatever Debian packages are missing: `run` what building and
# running the program needs, `test` the test tools too.

.PHONY: all deps deps-run deps-test deps-bench build run test test-sanitize test-fuzz bench package clean

all: build

# The packages are checked once per make invocation: targets that call make
# again pass PIMAROK_DEPS=checked to the inner one.
PIMAROK_DEPS ?=
deps: deps-run
deps-run deps-test deps-bench:
	@if [ "$(PIMAROK_DEPS)" != checked ]; then ./scripts/install-deps $(@:deps-%=%); fi

define build-default
	cmake --preset default
	cmake --build --preset default
endef

build: deps-run
	$(build-default)

run: build
	./build/pimarok

# Every test on the normal build; then every one that tests the program's own
# code again under AddressSanitizer and UndefinedBehaviorSanitizer; then a
# minute of fuzzing of the row logic.
test: deps-test
	$(build-default)
	ctest --preset default
	$(MAKE) --no-print-directory test-sanitize PIMAROK_DEPS=checked
	$(MAKE) --no-print-directory test-fuzz PIMAROK_DEPS=checked

test-sanitize: deps-test
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

test-fuzz: deps-test
	cmake --preset fuzz
	cmake --build --preset fuzz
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

# The Debian package, into build/package/.
package: deps-test
	$(build-default)
	cd build && cpack -B package

clean:
	rm -rf build
