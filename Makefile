# The README's commands: make play, make test (and make bench, make format, make format-check,
# make sanitize, make fuzz).
JOBS ?= $(shell nproc)
BUILD_DEBUG := build/debug
BUILD_RELEASE := build/release
BUILD_SANITIZE := build/sanitize
BUILD_FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
FUZZERS := fuzz_json_record fuzz_local_record fuzz_opponent_record fuzz_sheet
FORMAT_DIRS := engine render game content app tests bench server

.PHONY: setup play test bench format format-check build-release build-debug sanitize fuzz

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

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build dir of its own
# (-O1 with line tables: quicker to build, stack traces still name the lines).
sanitize: setup
	@cmake -S . -B $(BUILD_SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEGION_SANITIZE=ON \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
	@cmake --build $(BUILD_SANITIZE) -j $(JOBS)
	@cd $(BUILD_SANITIZE) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The libFuzzer harnesses of tests/fuzz (clang), each run for FUZZ_SECONDS seconds.
fuzz: setup
	@cmake -S . -B $(BUILD_FUZZ) -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEGION_FUZZ=ON >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target $(FUZZERS)
	@scripts/fuzz $(BUILD_FUZZ) $(FUZZ_SECONDS)

format:
	@find $(FORMAT_DIRS) \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | xargs -r clang-format -i

format-check:
	@find $(FORMAT_DIRS) \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | xargs -r clang-format --dry-run --Werror
