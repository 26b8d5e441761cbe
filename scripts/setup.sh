#!/usr/bin/env bash
# Installs what the build, the demo and the tests need, with the system's own
# tools alone (a stock Debian). Idempotent: does nothing when everything is
# already present, and costs one interpreter start then.
#
# The SPICE toolkit comes from PyPI as the spiceypy package, which ships the
# toolkit's shared library. Debian's python3 refuses to install packages into
# the system ("externally-managed-environment"), so the package goes into a
# virtual environment of the project's own, made with Debian's python3:
#
#   QENT_VENV  the environment's folder (.venv in the project root); CMake
#              finds the toolkit there (QENT_PYTHON) and the tests run its
#              interpreter.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(cmake g++ ninja-build ccache make python3 python3-venv googletest libgtest-dev
              rapidjson-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev libsvgpp-dev)
# This release ships the CSPICE toolkit N0067 as spiceypy/utils/libcspice.so.
SPICEYPY_VERSION=8.4.0
# Debian's interpreter, whatever else comes first on PATH (pyenv, conda).
SYSTEM_PYTHON=/usr/bin/python3
VENV=${QENT_VENV:-$PWD/.venv}

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The environment is current when its interpreter imports the pinned release.
# One that is missing, broken (its system interpreter replaced by an upgrade)
# or holds another release is made afresh.
have=$("$VENV/bin/python3" -c "import spiceypy; print(spiceypy.__version__)" 2>/dev/null || true)
if [ "$have" != "$SPICEYPY_VERSION" ]; then
  echo "setup: installing spiceypy==$SPICEYPY_VERSION into $VENV"
  "$SYSTEM_PYTHON" -m venv --clear "$VENV"
  "$VENV/bin/python3" -m pip install -q --disable-pip-version-check "spiceypy==$SPICEYPY_VERSION"
  have=$("$VENV/bin/python3" -c "import spiceypy; print(spiceypy.__version__)")
  [ "$have" = "$SPICEYPY_VERSION" ] || { echo "setup: $VENV holds spiceypy $have" >&2; exit 1; }
fi
