# The two commands of a fresh machine are `make run` and `make test`; each
# first installs whatever Debian packages are missing.

.PHONY: all deps build run test test-sanitize test-fuzz bench package clean

all: build

deps:
	@./scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/pimarok

# Every test on the normal build; then every one that tests the program's own
# code again under AddressSanitizer and UndefinedBehaviorSanitizer; then a
# minute of fuzzing of the row logic.
test: build
	ctest --preset default
	$(MAKE) --no-print-directory test-sanitize
	$(MAKE) --no-print-directory test-fuzz

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

test-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	ctest --preset fuzz

# Benchmarks: start-up against bare Qt windows, the handlers' CPU time and growth.
bench: deps
	cmake --preset bench
	cmake --build --preset bench
	python3 bench/run_startup.py build/bench-build
	./build/bench-build/bench/bench_handlers

# The Debian package, into build/package/.
package: build
	cd build && cpack -B package

clean:
	rm -rf build
