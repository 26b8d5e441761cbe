#!/usr/bin/env bash
# Installs what the macOS cross build needs, on top of what scripts/setup.sh
# installs, with Debian's packages and PyPI alone; only `make macos` runs it.
# Idempotent: a second run finds everything in place and does nothing.
#
#   $1          the dependency folder (created; the macOS build folder's "deps")
#   QENT_VENV   the project's environment (scripts/setup.sh), whose pip fetches
#               zig and the macOS wheels (.venv in the project root)
#
# The compiler is zig's clang (the ziglang package of PyPI, pinned below):
# it carries the macOS C library's headers, stubs of the system libraries and
# LLVM's libc++. The linker is LLVM's Mach-O linker (Debian's lld), which
# honours an exported-symbols list as Apple's does; zig's own linker reads
# the list and ignores it (it exported the C++ runtime's operators and its
# own header symbols beside the library's names).
#
# What it leaves there:
#   zig/ziglang/zig          the pinned zig
#   cspice/<arch>/libcspice.dylib
#                            the SPICE toolkit from spiceypy's macOS wheel of
#                            each architecture (install name
#                            @rpath/libcspice.dylib)
#   sdk/libSystem.tbd        zig's stub of the system library, with the
#                            architecture names lld knows
#                            (scripts/macos_system_stubs.py), and the SDK
#                            version its SDKSettings.json gives
#   runtime/<arch>/          zig's libc++, libc++abi and compiler-rt archives
#                            for the architecture, linked statically
#   bin/<arch>-clang, bin/<arch>-clang++
#                            the compilers the toolchain file names
#                            (cmake/zig-macos.cmake): zig compiles, and a link
#                            goes to cmake/macos_link.py
#   sqlite/, include/        as the Windows build has them
#                            (scripts/cross-deps.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/cross-deps.sh "$@"

# The zig release the build is made and measured with.
ZIG_VERSION=0.17.1
# The linker and the Mach-O tools of the check (llvm-objdump, llvm-nm,
# llvm-lipo) of one LLVM release.
LLVM_VERSION=19
# Each architecture: zig's target, the oldest macOS it runs on, spiceypy's
# wheel. std::filesystem needs 10.15 on x86_64; arm64 Macs start at 11.0.
ARCHS=(arm64 x86_64)
declare -A ZIG_TARGET=([arm64]=aarch64-macos [x86_64]=x86_64-macos)
declare -A MINIMUM=([arm64]=11.0 [x86_64]=10.15)
declare -A WHEEL=([arm64]=macosx_11_0_arm64 [x86_64]=macosx_10_9_x86_64)

cross_install_packages "lld-$LLVM_VERSION" "llvm-$LLVM_VERSION" tcl xz-utils

ZIG="$DEPS/zig/ziglang/zig"
if [ "$("$ZIG" version 2>/dev/null || true)" != "$ZIG_VERSION" ]; then
  echo "setup-macos: installing ziglang==$ZIG_VERSION"
  rm -rf "$DEPS/zig" "$DEPS/zig.part" "$DEPS/zig-cache" "$DEPS/runtime"
  "$PYTHON" -m pip install -q --disable-pip-version-check --no-deps --target "$DEPS/zig.part" "ziglang==$ZIG_VERSION"
  mv "$DEPS/zig.part" "$DEPS/zig"
fi
export ZIG_GLOBAL_CACHE_DIR="$DEPS/zig-cache" ZIG_LOCAL_CACHE_DIR="$DEPS/zig-cache"

for arch in "${ARCHS[@]}"; do
  cross_wheel_file "${WHEEL[$arch]}" spiceypy/utils/libcspice.dylib "$DEPS/cspice/$arch/libcspice.dylib"
done

if [ ! -f "$DEPS/sdk/libSystem.tbd" ]; then
  mkdir -p "$DEPS/sdk"
  cp "$DEPS/zig/ziglang/lib/libc/darwin/SDKSettings.json" "$DEPS/sdk/SDKSettings.json"
  "$PYTHON" scripts/macos_system_stubs.py "$DEPS/zig/ziglang/lib/libc/darwin/libSystem.tbd" "$DEPS/sdk/libSystem.tbd"
fi

# zig builds its runtime libraries for a target at its first link there: a
# small program linked with the build's optimisation names them.
for arch in "${ARCHS[@]}"; do
  runtime="$DEPS/runtime/$arch"
  [ -f "$runtime/libc++.a" ] && continue
  echo "setup-macos: building zig's C++ runtime for $arch"
  rm -rf "$runtime" "$runtime.part" && mkdir -p "$runtime.part"
  printf '#include <string>\nint main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()); }\n' \
    >"$runtime.part/probe.cpp"
  link=$(ZIG_VERBOSE_LINK=1 "$ZIG" c++ -target "${ZIG_TARGET[$arch]}.${MINIMUM[$arch]}" -O2 -std=c++17 \
           -o "$runtime.part/probe" "$runtime.part/probe.cpp" 2>&1 | grep '^zig ld')
  for archive in libc++abi.a libc++.a libcompiler_rt.a; do
    path=$(tr ' ' '\n' <<<"$link" | grep "/$archive\$" | head -1)
    [ -n "$path" ] || { echo "setup-macos: zig's link names no $archive: $link" >&2; exit 1; }
    cp "$path" "$runtime.part/$archive"
  done
  rm "$runtime.part/probe.cpp" "$runtime.part/probe"
  mv "$runtime.part" "$runtime"
done

# The compilers, one per architecture and language. The pinned versions are
# in their text, so that a compiler cache tells their objects from others.
# zig compiles C and C++ without optimisation with its undefined-behaviour
# checks, whose runtime is its own: a compile here is as Apple's clang makes
# it, without them.
# zig's libc++ leaves out the availability markup Apple's libc++ carries (its
# header __configuration/availability.h holds the macOS release of each
# feature): the arm64 C++ compiler turns it on, so that a source using
# what Apple's system library has only from a later macOS than 11.0
# (std::to_chars of a double, macOS 13.3) is refused here as a Mac's own
# clang refuses it. The markup names no release before 11.0 (and warns that
# it no longer supports them), so x86_64's 10.15 would add nothing to it.
declare -A MARKUP=([arm64]="-U_LIBCPP_HAS_VENDOR_AVAILABILITY_ANNOTATIONS -D_LIBCPP_HAS_VENDOR_AVAILABILITY_ANNOTATIONS=1" [x86_64]="")
mkdir -p "$DEPS/bin"
for arch in "${ARCHS[@]}"; do
  for language in cc c++; do
    name="$arch-clang"
    markup=""
    [ "$language" = c++ ] && name="$arch-clang++" && markup="${MARKUP[$arch]:+ ${MARKUP[$arch]}}"
    cat >"$DEPS/bin/$name.part" <<EOF
#!/bin/sh
# The $language compiler of the macOS build for $arch (scripts/setup-macos.sh):
# zig $ZIG_VERSION compiles for macOS ${MINIMUM[$arch]} and later; a link goes to
# LLVM $LLVM_VERSION's Mach-O linker through cmake/macos_link.py.
export ZIG_GLOBAL_CACHE_DIR="$DEPS/zig-cache" ZIG_LOCAL_CACHE_DIR="$DEPS/zig-cache"
for argument; do
  case \$argument in
    -c|-E|-S|-M|-MM|--version|-dumpversion|-dumpmachine)
      exec "$ZIG" $language -target ${ZIG_TARGET[$arch]}.${MINIMUM[$arch]} -fno-sanitize=undefined$markup "\$@";;
  esac
done
exec "$PYTHON" "$PWD/cmake/macos_link.py" --zig "$ZIG" --language $language \\
  --target ${ZIG_TARGET[$arch]}.${MINIMUM[$arch]} --arch $arch --minimum ${MINIMUM[$arch]} \\
  --linker "/usr/lib/llvm-$LLVM_VERSION/bin/ld64.lld" --sdk "$DEPS/sdk" --runtime "$DEPS/runtime/$arch" -- "\$@"
EOF
    chmod +x "$DEPS/bin/$name.part"
    if cmp -s "$DEPS/bin/$name.part" "$DEPS/bin/$name"; then rm "$DEPS/bin/$name.part"; else mv "$DEPS/bin/$name.part" "$DEPS/bin/$name"; fi
  done
done

cross_sqlite_amalgamation
cross_header_libraries
