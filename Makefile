# The two commands of a fresh machine are `make run` and `make test`; each
# first installs whatever Debian packages are missing.

.PHONY: all deps build run test test-sanitize bench package clean

all: build

deps:
	@./scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/pimarok

test: build
	ctest --preset default

clean:
	rm -rf build
