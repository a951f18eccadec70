# The README's commands: make play, make test (and make bench, make format).
JOBS ?= $(shell nproc)
BUILD_DEBUG := build/debug
BUILD_RELEASE := build/release

.PHONY: setup play test bench format build-release build-debug

setup:
	@scripts/setup

build-debug: setup
	@cmake -S . -B $(BUILD_DEBUG) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DEBUG) -j $(JOBS)

build-release: setup
	@cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_RELEASE) -j $(JOBS)

play: build-release
	@scripts/play $(BUILD_RELEASE)/app/legion $(ARGS)

test: build-debug
	@cd $(BUILD_DEBUG) && ctest --output-on-failure -j $(JOBS)

bench: build-release
	@scripts/bench $(BUILD_RELEASE)/bench

format:
	@find engine render game content app tests bench -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i
