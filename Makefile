# Thin wrapper over CMake. `make demo` builds the tool, encodes a read of
# 0x9010 and decodes a 9010 reply and a 901F block reply; `make test` runs
# every test in a sanitizer build with g++ and in a warnings-as-errors build
# with clang++.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

BUILD_DIR ?= build
BENCH_DIR ?= build-bench
ASAN_DIR ?= build-asan
CLANG_DIR ?= build-clang
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
PKG_DIR ?= build-pkg

SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all demo test test-asan test-clang test-tsan test-fuzz fuzz fuzz-build bench deps clean
.PHONY: package package-build test-package test-windows

all: demo

deps:
	./scripts/install-deps.sh

demo: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) --target dlt645_cli -j$(JOBS)
	$(BUILD_DIR)/tools/dlt645 encode wDataId=0x9010 cAddress=000000000001 byReadFlag=1
	$(BUILD_DIR)/tools/dlt645 decode FE FE FE FE 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16
	$(BUILD_DIR)/tools/dlt645 decode 68 01 00 00 00 00 00 68 81 14 52 C3 \
	    AB 89 67 45 C3 AB 89 67 34 67 45 AB 89 67 45 38 B3 B6 1A 16

# Each stage of the test command prints its elapsed time.
TEST_STAGES = test-asan test-clang test-tsan test-fuzz

TEST_STAGES += test-package test-windows

STAGE = ./scripts/stage.sh

test: deps
	@start=$$(date +%s); \
	for stage in $(TEST_STAGES); do \
	    $(STAGE) $$stage $(MAKE) --no-print-directory $$stage || exit 1; \
	done; \
	elapsed=$$(( $$(date +%s) - start )); \
	printf '=== test command: passed in %dm%02ds\n' $$((elapsed / 60)) $$((elapsed % 60))

test-asan:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
	    -DDLT645_SANITIZE=ON -DDLT645_WERROR=ON -DDLT645_BUILD_FUZZ=ON
	cmake --build $(ASAN_DIR) -j$(JOBS)
	cd $(ASAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j$(JOBS)

test-clang:
	cmake -S . -B $(CLANG_DIR) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DDLT645_WERROR=ON
	cmake --build $(CLANG_DIR) -j$(JOBS)
	cd $(CLANG_DIR) && ctest --output-on-failure -j$(JOBS)

# The threads test, library included, under ThreadSanitizer.
TSAN_FLAGS = -fsanitize=thread -g -O1
test-tsan:
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDLT645_BUILD_TOOLS=OFF \
	    -DCMAKE_C_FLAGS="$(TSAN_FLAGS)" -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
	cmake --build $(TSAN_DIR) --target dlt645_concurrency_test -j$(JOBS)
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_DIR)/tests/dlt645_concurrency_test

# Both fuzz harnesses with libFuzzer, AddressSanitizer and UBSan (clang). Each
# runs from a scratch copy of fuzz/corpus, so the committed seeds stay as
# fuzz/make_corpus.py wrote them; a crash or a broken invariant fails the run
# and leaves the input in $(FUZZ_DIR)/run-HARNESS/. `make test` runs each for
# FUZZ_SMOKE_TIME seconds, `make fuzz` for FUZZ_TIME seconds.
FUZZ_SMOKE_TIME ?= 30
FUZZ_TIME ?= 600
FUZZ_HARNESSES = request reply

fuzz-build:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDLT645_WERROR=ON \
	    -DDLT645_BUILD_FUZZ=ON -DDLT645_BUILD_TESTS=OFF -DDLT645_BUILD_TOOLS=OFF
	cmake --build $(FUZZ_DIR) --target request_fuzzer reply_fuzzer -j$(JOBS)

# $(1): seconds per harness.
define run_fuzzers
	@for h in $(FUZZ_HARNESSES); do \
	    work=$(FUZZ_DIR)/run-$$h; \
	    rm -rf $$work && mkdir -p $$work/corpus && cp fuzz/corpus/$$h/* $$work/corpus/ || exit 1; \
	    echo "fuzz: $$h for $(1) s"; \
	    if ! $(FUZZ_DIR)/fuzz/$${h}_fuzzer -max_total_time=$(1) -dict=fuzz/dlt645.dict \
	            -max_len=2100 -rss_limit_mb=2048 -print_final_stats=1 \
	            -artifact_prefix=$$work/ $$work/corpus >$$work/log 2>&1; then \
	        tail -n 40 $$work/log; \
	        echo "fuzz: $$h FAILED; the input is in $$work/"; \
	        exit 1; \
	    fi; \
	    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' $$work/log; \
	    grep -E '^#[0-9]+[[:space:]]+DONE' $$work/log | tail -n 1; \
	done
endef

test-fuzz: fuzz-build
	$(call run_fuzzers,$(FUZZ_SMOKE_TIME))

fuzz: deps fuzz-build
	$(call run_fuzzers,$(FUZZ_TIME))

# The release tree that is installed and packaged: library, header, tool.
# CMAKE_INSTALL_PREFIX /usr gives Debian's multiarch library directory;
# cmake --install --prefix DIR puts the same tree anywhere.
package-build:
	cmake -S . -B $(PKG_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DDLT645_BUILD_TESTS=OFF
	cmake --build $(PKG_DIR) -j$(JOBS)

# $(PKG_DIR)/dlt645_VERSION_ARCH.deb; install it with apt install ./$(PKG_DIR)/dlt645_*.deb
define make_deb
	rm -f $(PKG_DIR)/dlt645_*.deb
	cd $(PKG_DIR) && cpack -G DEB
endef

package: deps
	$(MAKE) --no-print-directory package-build
	$(make_deb)

# The installed package as a user meets it: install into a scratch prefix, build
# and run tests/consumer through find_package and through pkg-config; then the
# .deb, its contents checked with dpkg-deb -c and the consumer run again on the
# unpacked package.
test-package: package-build
	rm -rf $(PKG_DIR)/prefix
	cmake --install $(PKG_DIR) --prefix $(CURDIR)/$(PKG_DIR)/prefix
	tests/consumer/run.sh $(PKG_DIR)/prefix $(PKG_DIR)/consumer-prefix
	$(make_deb)
	tests/consumer/check_deb.sh $(PKG_DIR)/dlt645_*.deb $(PKG_DIR)/deb-root
	tests/consumer/run.sh $(PKG_DIR)/deb-root/usr $(PKG_DIR)/consumer-deb

# dlt645.dll for x64 and x86 (mingw-w64), its export and import tables, the
# unit tests and a LoadLibrary host under Wine; skipped without the cross
# compilers and Wine when they cannot be installed (no root).
test-windows:
	./scripts/test-windows.sh $(JOBS)

# Google Benchmark on an -O2 build; prints each benchmark's time, its ratio to
# the floor (copying the frame and summing its checksum) and its allocations.
bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
	    -DDLT645_BUILD_TESTS=OFF -DDLT645_BUILD_TOOLS=OFF -DDLT645_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) --target dlt645_bench -j$(JOBS)
	$(BENCH_DIR)/bench/dlt645_bench

# Instructions per call under callgrind, steady on a busy machine.
bench-instructions: bench
	python3 bench/instructions.py $(BENCH_DIR)/bench/dlt645_bench

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CLANG_DIR) $(TSAN_DIR) $(BENCH_DIR) $(FUZZ_DIR) $(PKG_DIR) \
	    build-mingw64 build-mingw32
