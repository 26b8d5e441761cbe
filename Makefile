# The two entry points: `make demo` and `make test`. Both install what is
# missing, build, and run; `make demo` builds only what the demo runs (the
# library, the host and the kernel tool), `make test` builds everything.
# `make sanitize` runs the whole suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own build folder; `make bench` prints the
# speed and memory figures beside their targets (see tools/bench).
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: setup configure build build-demo demo test sanitize bench clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

build-demo: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target qent-if qent-host qent-kernels

demo: build-demo
	@bash examples/run-demo.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

sanitize: setup
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQENT_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# Attitude-only runs of 1, 7 and 30 days at 1 s steps (buffer off and on) beside
# the toolkit queries they need, both engines for a day, the readers, and the
# initialisation of large pointing timelines, each with its target.
bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target qent-bench
	@$(BUILD_DIR)/bin/qent-bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
