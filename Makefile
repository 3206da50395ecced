# The front door: `make run` builds and starts the program, `make test` builds and runs every
# test. Both first make sure the Debian packages the build needs are installed.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_SECONDS ?= 20

.PHONY: all deps build run test test-sanitize test-aarch64 bench fuzz install clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/src/dialogue/hearthledger

test: build
	ctest --preset release -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The whole suite cross-built for aarch64 and run under qemu's user-mode emulator.
test-aarch64:
	@scripts/install-deps --aarch64
	@scripts/enable-aarch64-binfmt
	cmake --preset aarch64
	cmake --build --preset aarch64 -j $(JOBS)
	ctest --preset aarch64 -j $(JOBS)

bench: build
	scripts/run-benchmarks build/release

fuzz:
	@scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

clean:
	rm -rf build
