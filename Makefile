# Thin wrapper over CMake. `make demo` builds the tool and encodes a read of
# 0x9010; `make test` runs every test in a sanitizer build with g++ and in a
# warnings-as-errors build with clang++.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

BUILD_DIR ?= build
BENCH_DIR ?= build-bench
ASAN_DIR ?= build-asan
CLANG_DIR ?= build-clang
TSAN_DIR ?= build-tsan

SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all demo test test-asan test-clang test-tsan bench deps clean

all: demo

deps:
	./scripts/install-deps.sh

demo: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) --target dlt645_cli -j$(JOBS)
	$(BUILD_DIR)/tools/dlt645 encode wDataId=0x9010 cAddress=000000000001 byReadFlag=1

# Each stage of the test command prints its elapsed time.
TEST_STAGES = test-asan test-clang test-tsan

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
	    -DDLT645_SANITIZE=ON -DDLT645_WERROR=ON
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

# Google Benchmark on an -O2 build; prints each benchmark's time, its ratio to
# the floor (copying the frame and summing its checksum) and its allocations.
bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
	    -DDLT645_BUILD_TESTS=OFF -DDLT645_BUILD_TOOLS=OFF -DDLT645_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) --target dlt645_bench -j$(JOBS)
	$(BENCH_DIR)/bench/dlt645_bench

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CLANG_DIR) $(TSAN_DIR) $(BENCH_DIR)
