# The two commands a player or developer needs: `make run` and `make test`.
# Both do every set-up step (packages, configure, build) on a fresh machine.
JOBS ?= $(shell nproc)
STAMP := build/.deps-ok

.PHONY: deps configure build run test test-dev test-asan bench fuzz soak autoplay-all clean

deps: $(STAMP)
$(STAMP): scripts/install-deps.sh
	@bash scripts/install-deps.sh
	@mkdir -p build && touch $@

configure: deps
	@test -f build/build.ninja || cmake --preset dev >/dev/null

build: configure
	@cmake --build --preset dev -j $(JOBS)

run: build
	@./build/wraithmoor $(ARGS)

test-dev: build
	@ctest --preset dev -j $(JOBS)

test-asan: deps
	@test -f build-asan/build.ninja || cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target wraithmoor_tests wraithmoor
	@ctest --preset asan -j $(JOBS)

test: test-dev test-asan

# Rendering benchmarks need GL: without a display they draw offscreen through EGL.
# FILTER is passed quoted, so a regular expression with | works as written; ARGS is
# read by the shell (quote inside it: ARGS="--benchmark_filter='A|B'").
FILTER ?=
bench: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then export SDL_VIDEODRIVER=offscreen; fi; \
	  SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} ./build/wraithmoor_bench \
	  $(if $(FILTER),'--benchmark_filter=$(subst ','\'',$(FILTER))') $(ARGS)

# Each reader of outside files under libFuzzer for FUZZ_SECONDS (default 20), seeded from content/.
FUZZ_SECONDS ?= 20
fuzz: deps
	@test -f build-fuzz/build.ninja || cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/run-fuzzers.sh $(FUZZ_SECONDS)

# Random input and button presses across every scene under ASan/UBSan (SOAK_FRAMES, default 100000).
SOAK_FRAMES ?= 100000
soak: deps
	@test -f build-asan/build.ninja || cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target soak
	@SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} ./build-asan/tools/soak --frames $(SOAK_FRAMES) $(ARGS)

# The bot plays a new game in every mode with SEEDS seeds (default 10), headless, one row a run.
SEEDS ?= 10
autoplay-all: build
	@FROM=$(FROM) bash scripts/autoplay-all.sh $(SEEDS)

clean:
	rm -rf build build-asan build-fuzz
