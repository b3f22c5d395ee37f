# The project's entry points; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build demo check test screenshots bench clean asan fuzz

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	scripts/demo

test:
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

check: build test

screenshots: build
	scripts/screenshots

bench: build
	BUILD=$(BUILD) bench/run

clean:
	rm -rf $(BUILD) out

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_BUILD ?= build-asan
asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DREPORT_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	fuzz/run-sanitized $(ASAN_BUILD)

# The libFuzzer targets, built with clang, each run for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREPORT_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)
