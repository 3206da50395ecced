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

# The whole suite cross-built for another Debian architecture and run under qemu's user-mode
# emulator: make test-cross ARCH=armhf (arm64, armhf, i386, ppc64el, s390x), or make test-armhf.
# i386 is built and tested twice, on the x87 unit and on the software Float80.
CROSS_ARCHES := arm64 armhf i386 ppc64el s390x
cross_presets = $(or $(filter-out arm64 i386,$(1)),$(if $(filter arm64,$(1)),aarch64,i386 i386-soft))
ARCH ?=
.PHONY: test-cross test-armhf test-i386 test-ppc64el test-s390x
test-cross:
	@[ -n "$(filter $(ARCH),$(CROSS_ARCHES))" ] || { echo "make test-cross ARCH=... with one of: $(CROSS_ARCHES)" >&2; exit 2; }
	@scripts/install-deps --cross $(ARCH)
	@scripts/enable-binfmt $(ARCH)
	for preset in $(call cross_presets,$(ARCH)); do \
	  cmake --preset $$preset && cmake --build --preset $$preset -j $(JOBS) && \
	  ctest --preset $$preset -j $(JOBS) || exit 1; \
	done
test-aarch64:
	@$(MAKE) --no-print-directory test-cross ARCH=arm64
test-armhf test-i386 test-ppc64el test-s390x:
	@$(MAKE) --no-print-directory test-cross ARCH=$(@:test-%=%)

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

# This machine's Debian package.
package:
	@scripts/install-deps --package
	JOBS=$(JOBS) scripts/build-packages "$(MAINTAINER)"

# The Debian packages of every architecture, each checked: make packages PACKAGE_ARCHES="armhf"
# for fewer.
PACKAGE_ARCHES ?= amd64 arm64 armhf i386 ppc64el s390x
HOST_ARCH := $(shell dpkg --print-architecture 2>/dev/null)
.PHONY: packages
packages:
	@scripts/install-deps --package
	@for arch in $(filter-out $(HOST_ARCH),$(PACKAGE_ARCHES)); do scripts/install-deps --cross $$arch || exit 1; done
	JOBS=$(JOBS) scripts/build-packages "$(MAINTAINER)" $(PACKAGE_ARCHES)
	for arch in $(PACKAGE_ARCHES); do scripts/check-package build/packages/hearthledger_*_$$arch.deb || exit 1; done

clean:
	rm -rf build
