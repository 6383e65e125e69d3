# The two commands of the README, and the steps they are made of.
#   make demo   installs what is missing, builds Release, runs the console's holiday check
#               against a fresh embedded demo database and shows what it generated
#   make test   installs what is missing, builds Debug (-O1) with sanitizers, runs every test
#   make quick  the same build, runs every test but those labelled slow
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 180
# make install: where the programs, manual pages, schema files and systemd units go
# (DESTDIR, from the command line or the environment, is put in front as usual).
PREFIX ?= /usr/local
# GUI=OFF builds the console, its tools and the libraries without Qt: no windows, no Qt programs,
# no tests that need them (what a server wants; make test GUI=OFF builds and runs less).
GUI ?= ON
# Where the tests make their temporary folders: a memory file system when one has room (creating,
# syncing and removing thousands of small files and databases costs next to nothing there),
# else TMPDIR or /tmp. make test TEST_TMPDIR=/some/disk tries them on a disk.
TEST_TMPDIR ?= $(or $(shell df -k --output=avail /dev/shm 2>/dev/null | \
	awk 'NR == 2 && $$1 > 1048576 { print "/dev/shm" }'),$(TMPDIR),/tmp)
# ctest in the test build, with leak checks and stack traces of undefined behaviour.
CTEST = cd build-test && TMPDIR=$(TEST_TMPDIR) ASAN_OPTIONS=detect_leaks=1 \
	UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
# Debian's own compiler and linker flags for packages, with every hardening feature.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

.PHONY: all deps build test-build test quick demo bench fuzz screenshots install package format clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELQOR_TESTS=OFF -DVELQOR_TEST_HOOKS=OFF \
		-DVELQOR_GUI=$(GUI)
	cmake --build build -j $(JOBS)

test-build: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVELQOR_SANITIZE=ON -DVELQOR_BENCH=OFF \
		-DVELQOR_TEST_HOOKS=ON -DVELQOR_GUI=$(GUI)
	cmake --build build-test -j $(JOBS)

test: test-build
	$(CTEST)

# What a change is tried with first; make test before a commit.
quick: test-build
	$(CTEST) -LE slow

install: build
	cmake --install build --prefix "$(PREFIX)"

# Debian packages in build-package/ (velqor-console, and velqor-dialogs once the dialogs program
# is built), checked by lintian, which fails the target on errors only.
package: deps
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DVELQOR_TESTS=OFF -DVELQOR_TEST_HOOKS=OFF \
		-DVELQOR_BENCH=OFF -DVELQOR_GUI=$(GUI) \
		-DCMAKE_INSTALL_PREFIX=/usr \
		"-DCMAKE_C_FLAGS=$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CFLAGS)" \
		"-DCMAKE_CXX_FLAGS=$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
		"-DCMAKE_EXE_LINKER_FLAGS=$$($(BUILDFLAGS) LDFLAGS)"
	cmake --build build-package -j $(JOBS)
	rm -f build-package/*.deb
	cd build-package && cpack -G DEB
	lintian --fail-on error --display-info build-package/*.deb

# Lays out the C++ sources as .clang-format says; make test fails while one differs.
format: deps
	scripts/format

demo: build
	@scripts/demo

# The pictures of the dialogs in the README, drawn offscreen.
screenshots: build
	build/bin/dialogs --screenshots docs/dialogs

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELQOR_TESTS=OFF -DVELQOR_TEST_HOOKS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do echo "== $$b"; $$b; done

# libFuzzer targets, built with clang; each runs FUZZ_SECONDS seconds from its seed corpus
# (fuzz/corpus/<target>) on its own corpus folder. make test replays the seed corpora.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQOR_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@scripts/run-fuzzers build-fuzz/bin $(FUZZ_SECONDS)

clean:
	rm -rf build build-test build-bench build-fuzz build-package
