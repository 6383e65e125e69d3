# The two commands of the README, and the steps they are made of.
#   make demo   installs what is missing, builds Release, runs the console's holiday check
#               against a fresh embedded demo database and shows what it generated
#   make test   installs what is missing, builds Debug with sanitizers, runs every test
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 180

.PHONY: all deps build test demo bench fuzz clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELQOR_TESTS=OFF -DVELQOR_TEST_HOOKS=OFF
	cmake --build build -j $(JOBS)

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVELQOR_SANITIZE=ON -DVELQOR_BENCH=OFF \
		-DVELQOR_TEST_HOOKS=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELQOR_TESTS=OFF -DVELQOR_TEST_HOOKS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do echo "== $$b"; $$b; done

# libFuzzer targets, built with clang; each runs FUZZ_SECONDS seconds on its own corpus folder.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQOR_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@scripts/run-fuzzers build-fuzz/bin $(FUZZ_SECONDS)

clean:
	rm -rf build build-test build-bench build-fuzz
