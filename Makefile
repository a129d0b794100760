# Two commands do everything on a fresh machine:
#   make run    builds the game and its asset pack (not the tests) and plays it (headless with
#               screenshots where there is no display); a line a step, the logs in $(BUILD)/logs
#   make test   builds everything and runs the whole test suite
# and two more put the program on the machine:
#   make install   the program, its asset pack, a desktop entry and the icon below the prefix
#                  (/usr/local; PREFIX=DIR, DESTDIR for a staging root)
#   make package   a Debian package of the same in $(BUILD) (CPack)
BUILD ?= build
# As many jobs as there are cores and as the free memory holds (scripts/build-jobs.sh); the
# sanitizer builds take more memory a unit.
JOBS ?= $(shell scripts/build-jobs.sh)
SANITIZE_JOBS ?= $(shell scripts/build-jobs.sh 2048)
CMAKE_FLAGS ?=

.PHONY: all deps configure build program test run install package sanitize bench clean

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

run:
	@JOBS=$(JOBS) CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/run-game.sh $(BUILD)

# Only what is installed is built (the program and the asset pack).
PREFIX ?= /usr/local
program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target stablestyle

install: program
	@cmake --install $(BUILD) --prefix $(PREFIX)

package: program
	@cd $(BUILD) && cpack -G DEB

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
	@cmake --build build-bench -j $(JOBS) --target perf_suite stablestyle promotion_feed
	@scripts/bench.py --build build-bench

clean:
	rm -rf build build-asan build-bench build-tsan build-fuzz build-phone
