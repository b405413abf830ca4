# Thin wrapper over the CMake presets of CMakePresets.json: every build is
# defined there once, with its tree in build/PRESET, and the targets here only
# name presets.
#
# `make demo` builds the tool (preset release), encodes a read of 0x9010 and
# decodes a 9010 reply and a 901F block reply.
#
# `make test` runs these stages in turn; each prints its elapsed time
# (scripts/stage.sh), and the first that fails stops the command.
#   test-asan         g++ RelWithDebInfo with AddressSanitizer and UBSan, warnings are
#                     errors: every test, and the fuzz corpus replayed (preset asan)
#   test-clang        clang++ Release, warnings are errors: every test (clang)
#   test-gcc-release  g++ Release, warnings are errors, no sanitizer: every test, the
#                     fuzz corpus replayed, the benchmarks built (gcc-release)
#   test-tsan         with ThreadSanitizer, clang++: the threads test, and the tool run by
#                     the poll and live link cases against simulators (tsan)
#   test-fuzz         the libFuzzer harnesses, FUZZ_SMOKE_TIME seconds each (fuzz)
#   test-web          the explainer page (make web) in headless Chromium, against the
#                     tool of the same tree (release)
#   test-package      the installed tree and the .deb, each used by a project of a
#                     user through find_package and pkg-config (release)
#   test-python       the Python package: its wheel built offline, installed into a
#                     fresh virtual environment, pytest from outside the source tree,
#                     again with the ASan library; pip install of python/ against an
#                     installed tree (release, asan)
#   test-dotnet       the .NET binding under Mono: its tests against the release library
#                     and `dlt645 decode --json`, again with the ASan library and a leak
#                     check, the README's example (release, asan); skipped when Mono
#                     cannot be installed
#   test-windows      dlt645.dll and dlt645.exe for x64 and x86 with mingw-w64, the tests
#                     and the tool's cases under Wine, the zips and the MSVC import
#                     libraries (mingw64, mingw32); skipped when these cannot be installed
#
# JOBS (default: every core) caps the parallel jobs of every build and every
# ctest run, e.g. `make test JOBS=2`; the presets alone build with all cores.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)

# The trees of the presets, build/PRESET (binaryDir in CMakePresets.json).
BUILD_ROOT = build
RELEASE_DIR = $(BUILD_ROOT)/release
FUZZ_DIR = $(BUILD_ROOT)/fuzz
BENCH_DIR = $(BUILD_ROOT)/bench

.PHONY: all demo deps test test-asan test-clang test-gcc-release test-tsan test-fuzz
.PHONY: fuzz fuzz-build package package-build test-package test-python test-windows web test-web
.PHONY: test-dotnet
.PHONY: bench bench-instructions bench-simulator bench-bulk clean

all: demo

deps:
	./scripts/install-deps.sh

demo: deps
	cmake --preset release
	cmake --build --preset release --target dlt645_cli
	$(RELEASE_DIR)/tools/dlt645 encode wDataId=0x9010 cAddress=000000000001 byReadFlag=1
	$(RELEASE_DIR)/tools/dlt645 decode FE FE FE FE 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16
	$(RELEASE_DIR)/tools/dlt645 decode 68 01 00 00 00 00 00 68 81 14 52 C3 \
	    AB 89 67 45 C3 AB 89 67 34 67 45 AB 89 67 45 38 B3 B6 1A 16

TEST_STAGES = test-asan test-clang test-gcc-release test-tsan test-fuzz test-web test-package \
    test-python test-dotnet test-windows

STAGE = ./scripts/stage.sh

test: deps
	@start=$$(date +%s); \
	for stage in $(TEST_STAGES); do \
	    $(STAGE) $$stage $(MAKE) --no-print-directory $$stage || exit 1; \
	done; \
	elapsed=$$(( $$(date +%s) - start )); \
	printf '=== test command: passed in %dm%02ds\n' $$((elapsed / 60)) $$((elapsed % 60))

# Configure, build and test one preset through its workflow: test-asan runs the
# workflow asan, and so on. The test presets set the sanitizers' options.
WORKFLOW_STAGES = test-asan test-clang test-gcc-release test-tsan
$(WORKFLOW_STAGES):
	cmake --workflow --preset $(@:test-%=%)

# The fuzz harnesses with libFuzzer, AddressSanitizer and UBSan (clang), each
# through fuzz/run_fuzzer.sh: from a scratch copy of fuzz/corpus, so the
# committed seeds stay as fuzz/make_corpus.py wrote them; a crash, a broken
# invariant, an input that runs longer than FUZZ_INPUT_TIMEOUT seconds or a
# run above FUZZ_RSS_MB megabytes fails the run and leaves the input in
# $(FUZZ_DIR)/run-HARNESS/. `make test` runs each for FUZZ_SMOKE_TIME seconds,
# `make fuzz` for FUZZ_TIME seconds.
FUZZ_SMOKE_TIME ?= 30
FUZZ_TIME ?= 600
FUZZ_INPUT_TIMEOUT ?= 5
FUZZ_RSS_MB ?= 2048
export FUZZ_INPUT_TIMEOUT FUZZ_RSS_MB
FUZZ_HARNESSES = request reply meter link

fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz

# $(1): seconds per harness.
define run_fuzzers
	@for h in $(FUZZ_HARNESSES); do \
	    fuzz/run_fuzzer.sh $(FUZZ_DIR)/fuzz/$${h}_fuzzer fuzz/corpus/$$h \
	        $(FUZZ_DIR)/run-$$h $(1) || exit 1; \
	done
endef

test-fuzz: fuzz-build
	$(call run_fuzzers,$(FUZZ_SMOKE_TIME))

fuzz: deps fuzz-build
	$(call run_fuzzers,$(FUZZ_TIME))

# The explainer page, $(RELEASE_DIR)/web/dlt645-explain.html: the codec in
# WebAssembly (emscripten) with the page, in one file that opens from disk.
# It is built in the release tree, beside the tool it is tested against, and
# the .deb installs it to /usr/share/dlt645/; install-deps.sh web installs
# emscripten and what the test needs (Chromium, Node.js and npm, a Chinese
# font).
web:
	./scripts/install-deps.sh web
	cmake --preset release
	cmake --build --preset release --target dlt645_cli dlt645_page

# The page in headless Chromium: every frame of tests/frames/replies.json
# against `dlt645 decode --json`, screenshots in $(RELEASE_DIR)/web/screenshots/.
test-web: web
	./scripts/test-web.sh $(RELEASE_DIR)

# The release tree that is installed and packaged: library, header, tool, and
# the explainer page where emscripten is found.
# CMAKE_INSTALL_PREFIX /usr gives Debian's multiarch library directory;
# cmake --install --prefix DIR puts the same tree anywhere.
package-build:
	cmake --preset release
	cmake --build --preset release

# $(RELEASE_DIR)/dlt645_VERSION_ARCH.deb; install it with
# apt install ./$(RELEASE_DIR)/dlt645_*.deb
define make_deb
	rm -f $(RELEASE_DIR)/dlt645_*.deb
	cpack --preset release
endef

package: deps
	rm -f $(RELEASE_DIR)/dlt645_*.deb
	cmake --workflow --preset release

# The installed package as a user meets it: install into a scratch prefix, build
# and run tests/consumer through find_package and through pkg-config; then the
# .deb, its contents checked with dpkg-deb -c and the consumer run again on the
# unpacked package.
test-package: package-build
	rm -rf $(RELEASE_DIR)/prefix
	cmake --install $(RELEASE_DIR) --prefix $(CURDIR)/$(RELEASE_DIR)/prefix
	tests/consumer/run.sh $(RELEASE_DIR)/prefix $(RELEASE_DIR)/consumer-prefix
	$(make_deb)
	tests/consumer/check_deb.sh $(RELEASE_DIR)/dlt645_*.deb $(RELEASE_DIR)/deb-root
	tests/consumer/run.sh $(RELEASE_DIR)/deb-root/usr $(RELEASE_DIR)/consumer-deb

# The Python package over the release library (scripts/test-python.sh).
test-python:
	./scripts/test-python.sh

# The .NET binding (bindings/dotnet) compiled with mcs and tested under Mono
# (scripts/test-dotnet.sh); skipped without Mono when it cannot be installed.
test-dotnet:
	./scripts/test-dotnet.sh

# dlt645.dll and dlt645.exe for x64 and x86 (mingw-w64), the export and import
# tables, the unit tests, the tool's and the simulator's cases, regsvr32 and
# the hosts under Wine, the zips and dlt645.lib; skipped without the cross
# compilers and Wine when they cannot be installed (no root).
test-windows:
	./scripts/test-windows.sh

# Google Benchmark on an -O2 build; prints each benchmark's time, its ratio to
# the floor (copying the frame and summing its checksum) and its allocations.
bench: deps
	cmake --preset bench
	cmake --build --preset bench
	$(BENCH_DIR)/bench/dlt645_bench

# Instructions per call under callgrind, steady on a busy machine.
bench-instructions: bench
	python3 bench/instructions.py $(BENCH_DIR)/bench/dlt645_bench

# One simulator process with 10,000 meters on one bus and 8 TCP clients, with
# --latency 0: exchanges per second, the latency median and 99th percentile.
# Built in the gcc-release tree (Release, the benchmarks on).
SIM_BENCH_SECONDS ?= 10
bench-simulator: deps
	cmake --preset gcc-release
	cmake --build --preset gcc-release --target dlt645_cli dlt645_simulator_bench
	$(BUILD_ROOT)/gcc-release/bench/dlt645_simulator_bench $(BUILD_ROOT)/gcc-release/tools/dlt645 $(SIM_BENCH_SECONDS)

# The live link against `dlt645 simulate --tcp 0 --latency 0`: exchanges per
# second over one endpoint, then over 8 (8 simulators, a thread each).
.PHONY: bench-link
LINK_BENCH_SECONDS ?= 5
bench-link: deps
	cmake --preset gcc-release
	cmake --build --preset gcc-release --target dlt645_cli dlt645_link_bench
	$(BUILD_ROOT)/gcc-release/bench/dlt645_link_bench $(BUILD_ROOT)/gcc-release/tools/dlt645 $(LINK_BENCH_SECONDS) 8

# The tool's bulk decoding (bench/bulk.py): lines a second of dlt645 decode,
# plain and --json, over BULK_LINES generated reply lines in a file and ten
# times as many through a pipe, beside cat and the codec alone, pinned to
# processor BULK_CPU; the tool of the release preset.
BULK_LINES ?= 1000000
BULK_CPU ?= 1
bench-bulk: deps
	cmake --preset release
	cmake --build --preset release --target dlt645_cli
	cmake --preset bench
	cmake --build --preset bench
	python3 bench/bulk.py $(RELEASE_DIR)/tools/dlt645 $(BENCH_DIR)/bench \
	    --lines $(BULK_LINES) --cpu $(BULK_CPU) --pipe-cpu $$(( $(BULK_CPU) + 1 ))

# Every tree of the presets; build-* are the trees that earlier versions of
# this Makefile made beside the sources.
clean:
	rm -rf $(BUILD_ROOT) build-*
