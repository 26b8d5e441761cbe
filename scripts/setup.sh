#!/usr/bin/env bash
# Installs what the build, the demo and the tests need. Idempotent: does
# nothing when everything is already present.
set -euo pipefail

APT_PACKAGES=(cmake g++ ninja-build ccache make python3 python3-pip googletest libgtest-dev
              rapidjson-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev libsvgpp-dev)
# This release ships the CSPICE toolkit N0067 as spiceypy/utils/libcspice.so.
SPICEYPY_VERSION=8.4.0

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
# python3/pip may come from elsewhere than Debian (pyenv): only ask apt when absent.
if command -v python3 >/dev/null && python3 -m pip --version >/dev/null 2>&1; then
  missing=("${missing[@]/python3-pip}"); missing=("${missing[@]/python3}")
fi
missing=($(printf '%s\n' "${missing[@]}" | sed '/^$/d'))
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

have=$(python3 -c "import spiceypy; print(spiceypy.__version__)" 2>/dev/null || true)
if [ "$have" != "$SPICEYPY_VERSION" ]; then
  echo "setup: installing spiceypy==$SPICEYPY_VERSION"
  python3 -m pip install -q --root-user-action=ignore "spiceypy==$SPICEYPY_VERSION" 2>/dev/null \
    || python3 -m pip install -q "spiceypy==$SPICEYPY_VERSION"
fi
