# make       installs missing packages, builds (release) and runs the demo
# make test  the same set-up, then every test
# make bench the main Level 3 figures beside a peer BLAS (a few minutes):
#            one table, a plot, and the README's table brought up to date
# make test-asan / test-tsan   the sanitizer builds CI also runs
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build demo test bench test-asan test-tsan clean

all: demo

deps:
	@sh scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) --log-level=WARNING

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@$(BUILD)/bench/quelmor_demo

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@sh bench/report.sh $(BUILD)

test-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUELMOR_SANITIZE=address,undefined -DQUELMOR_BENCH=OFF --log-level=WARNING
	@cmake --build build-asan -j $(JOBS)
	@UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS) -E '^exported_symbols$$'

test-tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUELMOR_SANITIZE=thread -DQUELMOR_BENCH=OFF --log-level=WARNING
	@cmake --build build-tsan -j $(JOBS)
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L threads --no-tests=error

clean:
	rm -rf $(BUILD) build-asan build-tsan
