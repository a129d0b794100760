# Two commands do everything on a fresh machine:
#   make run    builds the game and its asset pack and plays it (headless with screenshots
#               where there is no display)
#   make test   builds everything and runs the whole test suite
BUILD ?= build
# As many jobs as there are cores and as the free memory holds (scripts/build-jobs.sh); the
# sanitizer builds take more memory a unit.
JOBS ?= $(shell scripts/build-jobs.sh)
SANITIZE_JOBS ?= $(shell scripts/build-jobs.sh 2048)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run sanitize bench clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@echo "building with $(JOBS) jobs"
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/run-game.sh $(BUILD)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, at -O1 (the suite runs
# twice as fast as unoptimised). Leaks inside the display libraries that a window run loads are
# suppressed (tests/lsan-display.supp), nothing of ours.
sanitize: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan-display.supp
sanitize:
	@$(MAKE) test BUILD=build-asan JOBS=$(SANITIZE_JOBS) \
	  CMAKE_FLAGS="-DSTAGE_SANITIZE=ON -DSTAGE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG='-g -O1' -DCMAKE_C_FLAGS_DEBUG='-g -O1'"

# The performance suite on an optimised build: prints the table and writes docs/performance.md.
bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DSTAGE_BUILD_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target perf_suite stablestyle
	@scripts/bench.py --build build-bench

clean:
	rm -rf build build-asan build-bench build-tsan build-fuzz build-phone
