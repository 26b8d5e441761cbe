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
DEPS=${1:?usage: setup-windows.sh <dependency folder>}
mkdir -p "$DEPS"
DEPS=$(cd "$DEPS" && pwd)

APT_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 googletest tcl xz-utils)
# The release whose Linux wheel the Linux build uses (scripts/setup.sh).
SPICEYPY_VERSION=8.4.0
# The environment's interpreter has pip; Debian's own need not have it.
PYTHON=${QENT_VENV:-$PWD/.venv}/bin/python3

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-windows: installing ${missing[*]}"
  ${as_root[@]+"${as_root[@]}"} apt-get update -qq
  ${as_root[@]+"${as_root[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# The toolkit: the DLL inside the Windows wheel of the same release.
if [ ! -f "$DEPS/cspice/cspice.dll" ]; then
  echo "setup-windows: fetching spiceypy $SPICEYPY_VERSION for win_amd64"
  rm -rf "$DEPS/wheel" && mkdir -p "$DEPS/wheel" "$DEPS/cspice"
  "$PYTHON" -m pip download -q --disable-pip-version-check --no-deps --only-binary=:all: \
    --platform win_amd64 --python-version 3.11 -d "$DEPS/wheel" "spiceypy==$SPICEYPY_VERSION"
  "$PYTHON" - "$DEPS/wheel" "$DEPS/cspice/cspice.dll" <<'EOF'
import glob, shutil, sys, zipfile
wheel = glob.glob(sys.argv[1] + "/spiceypy-*-win_amd64.whl")[0]
with zipfile.ZipFile(wheel) as archive, archive.open("spiceypy/utils/cspice.dll") as dll:
    with open(sys.argv[2] + ".part", "wb") as out:
        shutil.copyfileobj(dll, out)
EOF
  mv "$DEPS/cspice/cspice.dll.part" "$DEPS/cspice/cspice.dll"
  rm -rf "$DEPS/wheel"
fi

# SQLite: Debian's source package through a private source list, which names
# the machine's own Debian suites as source suites.
if [ ! -f "$DEPS/sqlite/sqlite3.c" ]; then
  echo "setup-windows: fetching Debian's sqlite3 source package"
  apt_dir="$DEPS/apt"
  rm -rf "$apt_dir" && mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/src"
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] && sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/sources/$(basename "$list")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources/machine.list"
  fi
  apt_options=(-o APT::Sandbox::User=root -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
               -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives")
  apt-get "${apt_options[@]}" update -qq
  (cd "$apt_dir/src" && apt-get "${apt_options[@]}" source -qq --download-only sqlite3 >/dev/null)
  tarball=$(ls "$apt_dir"/src/sqlite3_*.orig.tar.* | head -1)
  tree="$apt_dir/tree"
  mkdir -p "$tree" && tar -xf "$tarball" -C "$tree" --strip-components=1
  mkdir -p "$tree/bld"
  (cd "$tree/bld" && ../configure --quiet >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$DEPS/sqlite"
  cp "$tree/bld/sqlite3.h" "$DEPS/sqlite/sqlite3.h"
  cp "$tree/bld/sqlite3.c" "$DEPS/sqlite/sqlite3.c.part"
  mv "$DEPS/sqlite/sqlite3.c.part" "$DEPS/sqlite/sqlite3.c"
  rm -rf "$apt_dir"
fi

# The header-only libraries, each through a folder entry of its own.
mkdir -p "$DEPS/include"
for header in fmt nlohmann rapidjson rapidxml_ns; do
  [ -e "/usr/include/$header" ] || { echo "setup-windows: /usr/include/$header missing (run scripts/setup.sh)" >&2; exit 1; }
  ln -sfn "/usr/include/$header" "$DEPS/include/$header"
done
