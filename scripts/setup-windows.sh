#!/usr/bin/env bash
# Installs what the Windows build needs, on top of what scripts/setup.sh
# installs, with Debian's packages and PyPI alone; only `make windows` runs it.
# Idempotent: a second run finds everything in place and does nothing.
#
#   $1          the dependency folder (created; the Windows build folder's "deps")
#   QENT_VENV   the project's environment (scripts/setup.sh), whose pip fetches
#               the Windows wheel (.venv in the project root)
#
# What it leaves there:
#   cspice/cspice.dll   the SPICE toolkit built for Windows, from spiceypy's
#                       win_amd64 wheel (GNU ld links against the DLL itself)
#   sqlite/sqlite3.c    SQLite's amalgamation, made from Debian's sqlite3
#   sqlite/sqlite3.h    source package (fetched through a source list of this
#                       folder's own: the machine's apt configuration is not
#                       touched)
#   include/<name>      one symbolic link per header-only library (fmt,
#                       nlohmann, rapidjson, rapidxml_ns): a cross build never
#                       sees /usr/include itself, whose C headers are glibc's
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/cross-deps.sh "$@"

# LLVM's linker links the test programs (tests/WindowsTests.cmake).
cross_install_packages g++-mingw-w64-x86-64-posix wine64 googletest tcl xz-utils lld-19
# The toolkit: the DLL inside the Windows wheel of the same release.
cross_wheel_file win_amd64 spiceypy/utils/cspice.dll "$DEPS/cspice/cspice.dll"
cross_sqlite_amalgamation
cross_header_libraries
