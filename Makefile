# The front door: `make run` builds the program alone and starts it, `make test` builds and
# runs every test. Both first make sure the Debian packages their build needs are installed:
# for `make run` only the compiler and the program's libraries. ARGS are the program's
# arguments: `make run ARGS="payment 100000 7.5 30"`. `make install`
# only builds and installs, with what is there: it never installs packages.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_SECONDS ?= 20
ARGS ?=
# The Debian packages' Maintainer field, as "Name <address>"; empty for the project's default.
MAINTAINER ?=

.PHONY: all deps build run test test-sanitize test-soft test-clang test-aarch64 bench fuzz install package clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run:
	@scripts/install-deps --program
	cmake --preset program
	cmake --build --preset program -j $(JOBS)
	./build/program/src/dialogue/hearthledger $(ARGS)

test: build
	ctest --preset release -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Every test once more on the software Float80, which must give the x87 build's bits.
test-soft: deps
	cmake --preset soft
	cmake --build --preset soft -j $(JOBS)
	ctest --preset soft -j $(JOBS)

# Every test and benchmark built with clang, and every test run.
test-clang:
	@scripts/install-deps --clang
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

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

install:
	cmake --preset dist
	cmake --build --preset dist -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/dist --prefix "$(PREFIX)"

package:
	@scripts/install-deps --package
	@scripts/install-deps --aarch64
	JOBS=$(JOBS) scripts/build-packages "$(MAINTAINER)"

clean:
	rm -rf build
