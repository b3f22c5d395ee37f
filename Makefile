# The project's entry points; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build demo check test screenshots bench clean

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
	bench/run

clean:
	rm -rf $(BUILD) out
