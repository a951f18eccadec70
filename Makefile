# The README's commands: make play, make test (and make bench, make format, make format-check).
JOBS ?= $(shell nproc)
BUILD_DEBUG := build/debug
BUILD_RELEASE := build/release
FORMAT_DIRS := engine render game content app tests bench server

.PHONY: setup play test bench format format-check build-release build-debug

setup:
	@scripts/setup

# The test build treats warnings in the project's own code as errors.
build-debug: setup
	@cmake -S . -B $(BUILD_DEBUG) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEGION_WERROR=ON >/dev/null
	@cmake --build $(BUILD_DEBUG) -j $(JOBS)

# Only what `make play` runs; the benchmarks build on `make bench`.
build-release: setup
	@cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_RELEASE) -j $(JOBS) --target legion

play: build-release
	@scripts/play $(BUILD_RELEASE)/app/legion $(ARGS)

test: build-debug
	@cd $(BUILD_DEBUG) && ctest --output-on-failure -j $(JOBS)

bench: build-release
	@cmake --build $(BUILD_RELEASE) -j $(JOBS)
	@scripts/bench $(BUILD_RELEASE)/bench

format:
	@find $(FORMAT_DIRS) \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | xargs -r clang-format -i

format-check:
	@find $(FORMAT_DIRS) \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | xargs -r clang-format --dry-run --Werror
