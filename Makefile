# The two entry points: `make demo` and `make test`. Both install what is
# missing, build, and run; `make demo` builds only what the demo runs (the
# library, the host and the kernel tool), `make test` builds everything but the benchmark
# program (`make bench` builds it).
# `make sanitize` runs the whole suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own build folder; `make bench` prints the
# speed and memory figures beside their targets (see tools/bench); `make fuzz`
# fuzzes every reader (tests/fuzz) for FUZZ_SECONDS each; `make compile-alone`
# compiles every source of the library, the programs and the tests on its own,
# for the syntax alone (CMake's unity build off, its own build folder). `make windows`
# cross-compiles the Windows DLL, the two programs and the test suite with
# mingw-w64 in its own build folder, runs the tests under wine and ends with
# the demo through the DLL, compared with the Linux demo's outputs (its
# kernels, JSON and XML read back on Linux with spiceypy, json and xml.etree);
# WINDOWS_FULL_SUITE=OFF builds and runs only the test programs whose code has
# a Windows form. `make macos` cross-compiles the macOS library
# libqent-if.dylib and the two programs for arm64 and x86_64 with zig (from
# PyPI) and LLVM's Mach-O linker, each architecture in a build folder of its
# own, joins each file's two into one universal file in $(MACOS_DIR)/bin and
# checks them as Mach-O files (scripts/check_macos_build.py, whose own test
# makes each fault it catches in copies of them); nothing of them runs here,
# and it needs Debian (on a Mac it stops and says so). `make macos-tests`
# cross-compiles and links the test programs for arm64 and checks that each
# finds what it loads.
BUILD_DIR ?= build
# The virtual environment that holds the SPICE toolkit's package (spiceypy).
VENV ?= $(CURDIR)/.venv
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
ALONE_DIR ?= build-alone
WINDOWS_DIR ?= build-windows
WINDOWS_FULL_SUITE ?= ON
MACOS_DIR ?= build-macos
MACOS_ARCHS := arm64 x86_64
# The labels of the cases the Windows runs leave out (tests/WindowsTests.cmake).
WINDOWS_LEFT_OUT ?= needs_linux_python|posix_only|linux_paths|removes_open_file|long_is_64_bits|timing_bound|no_full_device|linux_setup_script|wine_renames_by_name
# nproc is GNU's; macOS counts its cores with sysctl.
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)

.PHONY: setup configure build build-demo demo test sanitize compile-alone bench fuzz windows macos macos-tests clean

setup:
	@QENT_VENV=$(VENV) bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQENT_PYTHON=$(VENV)/bin/python3 >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

build-demo: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target qent-if qent-host qent-kernels

demo: build-demo
	@bash examples/run-demo.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

sanitize: setup
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQENT_SANITIZE=ON \
	  -DQENT_PYTHON=$(VENV)/bin/python3 >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# No source (of the library, the programs or the tests) leans on an include or
# a `using namespace` that an earlier file of its unity batch brought along:
# each is compiled on its own with -fsyntax-only (scripts/check_compile_alone.py).
compile-alone: setup
	@cmake -S . -B $(ALONE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=OFF \
	  -DQENT_PYTHON=$(VENV)/bin/python3 >/dev/null
	@$(VENV)/bin/python3 scripts/check_compile_alone.py $(ALONE_DIR) $(JOBS)

# Attitude-only runs of 1, 7 and 30 days at 1 s steps (buffer off and on) beside
# the toolkit queries they need, both engines for a day, the readers, and the
# initialisation of large pointing timelines, each with its target.
bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target qent-bench
	@$(BUILD_DIR)/bin/qent-bench

# Builds the fuzz targets with clang, libFuzzer and the sanitizers in their own
# build folder (clang is installed here, not by the set-up) and runs each for
# FUZZ_SECONDS (60); FUZZ_TARGETS and FUZZ_JOBS choose and parallelise.
fuzz: setup
	@FUZZ_DIR=$(FUZZ_DIR) JOBS=$(JOBS) QENT_VENV=$(VENV) bash scripts/fuzz.sh

# The set-up of the Windows build (scripts/setup-windows.sh) runs only here.
windows: build-demo
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target qent-all-exports-host
	@QENT_VENV=$(VENV) bash scripts/setup-windows.sh $(WINDOWS_DIR)/deps
	@cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQENT_PYTHON=$(VENV)/bin/python3 \
	  -DQENT_WINDOWS_FULL_SUITE=$(WINDOWS_FULL_SUITE) >/dev/null
	@$(WINDOWS_DIR)/wine-init
	@cmake --build $(WINDOWS_DIR) -j $(JOBS)
	@cd $(WINDOWS_DIR) && ctest --output-on-failure -j $(JOBS) -LE '$(WINDOWS_LEFT_OUT)'
	@bash examples/compare-windows-demo.sh $(BUILD_DIR) $(WINDOWS_DIR) $(VENV)/bin/python3

# On a Mac the two macOS targets stop before anything is set up, saying what
# the Mac does instead (the argument): they need Debian's tools. The
# dependency folder is named absolute, whether MACOS_DIR is relative or not.
stop_on_a_mac = @if [ "$$(uname -s)" = Darwin ]; then \
  echo "make $@ cross-builds on Debian (dpkg, apt-get): on a Mac, "$(1) >&2; exit 1; fi
MACOS_DEPS = $(abspath $(MACOS_DIR))/deps

# The set-up of the macOS build (scripts/setup-macos.sh) runs only here and
# in macos-tests. Only the library and the two programs are built: no test
# program. The headers a host and a plugin are given are installed as they
# get them, into a fresh folder (the check compares it with the list), and
# last a C and a C++ host and a plugin of each kind build against them alone
# for each architecture.
macos:
	$(call stop_on_a_mac,"make demo builds for this Mac alone;" \
	  "docs/DEVELOPING.md's \"Building on a Mac\" says how to get the universal files")
	@QENT_VENV=$(VENV) bash scripts/setup.sh
	@QENT_VENV=$(VENV) bash scripts/setup-macos.sh $(MACOS_DIR)/deps
	@for arch in $(MACOS_ARCHS); do \
	  cmake -S . -B $(MACOS_DIR)/$$arch -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/zig-macos.cmake \
	    -DQENT_MACOS_ARCH=$$arch -DQENT_MACOS_DEPS=$(MACOS_DEPS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQENT_BUILD_TESTS=OFF -DQENT_PYTHON=$(VENV)/bin/python3 >/dev/null && \
	  cmake --build $(MACOS_DIR)/$$arch -j $(JOBS) --target qent-if qent-host qent-kernels || exit 1; \
	done
	@rm -rf $(MACOS_DIR)/headers
	@cmake --install $(MACOS_DIR)/arm64 --component headers --prefix $(MACOS_DIR)/headers >/dev/null
	@$(VENV)/bin/python3 scripts/check_macos_build.py $(MACOS_DIR)/bin $(addprefix $(MACOS_DIR)/,$(MACOS_ARCHS))
	@$(VENV)/bin/python3 scripts/check_macos_build_test.py $(MACOS_DIR)/bin
	@for arch in $(MACOS_ARCHS); do \
	  cmake -DCC=$(MACOS_DEPS)/bin/$$arch-clang -DCXX=$(MACOS_DEPS)/bin/$$arch-clang++ \
	    -DC_HOST=tests/host/MdbHandlerCHost.c -DCXX_HOST=tests/host/ShippedHeadersHost.cpp \
	    -DPLUGINS=$(CURDIR)/tests/host/plugins -DPLUGIN_LINK_FLAGS=-dynamiclib \
	    -DINCLUDE=$(abspath $(MACOS_DIR))/headers/include -DWORK=$(abspath $(MACOS_DIR))/headers-$$arch \
	    -P tests/host/CompileShippedHeaders.cmake || exit 1; \
	done; echo "macos-headers: a C and a C++ host and a plugin of each kind build against the installed headers" \
	  "alone ($(MACOS_ARCHS))"

# The test programs cross-compiled and linked for macOS, none of them run, so
# that the suite keeps building on a Mac: arm64 alone (the second
# architecture compiles the same sources again), in the arm64 build folder
# of `make macos`, whose library objects they reuse; then each program is
# checked to find what it loads and to take nothing newer than its oldest
# macOS (scripts/check_macos_tests.py, and its test). A later
# `make macos` configures the folder without them again.
macos-tests:
	$(call stop_on_a_mac,"make test builds and runs the test programs for this Mac")
	@QENT_VENV=$(VENV) bash scripts/setup.sh
	@QENT_VENV=$(VENV) bash scripts/setup-macos.sh $(MACOS_DIR)/deps
	@cmake -S . -B $(MACOS_DIR)/arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/zig-macos.cmake \
	  -DQENT_MACOS_ARCH=arm64 -DQENT_MACOS_DEPS=$(MACOS_DEPS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQENT_BUILD_TESTS=ON -DQENT_PYTHON=$(VENV)/bin/python3 >/dev/null
	@cmake --build $(MACOS_DIR)/arm64 -j $(JOBS)
	@$(VENV)/bin/python3 scripts/check_macos_tests.py $(MACOS_DIR)/arm64
	@$(VENV)/bin/python3 scripts/check_macos_tests_test.py $(MACOS_DIR)/arm64

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(ALONE_DIR) $(WINDOWS_DIR) $(MACOS_DIR)
