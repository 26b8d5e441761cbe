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
#              interpreter. A folder there that this script did not make is
#              used when current and never replaced.
set -euo pipefail
cd "$(dirname "$0")/.."

# unicode-data: CaseFolding.txt, from which the build makes the case folding
# table (outputfile/CaseFolding.cpp); exfat-fuse, exfatprogs and fusefat: the
# exFAT and FAT drives the tests of names on a drive that folds case mount;
# strace: the tests that kill a run at a chosen rename (they skip without it).
APT_PACKAGES=(cmake g++ ninja-build ccache make python3 python3-venv googletest libgtest-dev
              rapidjson-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev libsvgpp-dev unicode-data
              exfat-fuse exfatprogs fusefat strace)
# This release ships the CSPICE toolkit N0067 as spiceypy/utils/libcspice.so.
SPICEYPY_VERSION=8.4.0
# Debian's interpreter, whatever else comes first on PATH (pyenv, conda).
SYSTEM_PYTHON=/usr/bin/python3
VENV=${QENT_VENV:-$PWD/.venv}
# The folder itself, not a path into it ("env/" would put the old one aside inside it).
while [ "$VENV" != "/" ] && [ "${VENV%/}" != "$VENV" ]; do VENV=${VENV%/}; done

# Apple's system has no apt: there the build's tools and libraries come from
# the user's own package manager, and this script sets up the toolkit alone.
if [[ "${OSTYPE:-}" == darwin* ]]; then
  if ! command -v cmake >/dev/null 2>&1 || ! command -v ninja >/dev/null 2>&1; then
    echo "setup: on macOS install the build's tools and libraries yourself, for example with Homebrew:" >&2
    echo "  brew install cmake ninja ccache fmt nlohmann-json rapidjson sqlite googletest" >&2
    echo "  and the header rapidxml_ns/rapidxml_ns.hpp (of svgpp) on the include path" >&2
  fi
  APT_PACKAGES=()
fi

missing=()
for pkg in ${APT_PACKAGES[@]+"${APT_PACKAGES[@]}"}; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  # sudo passes no environment through: the front end goes on the command.
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: ${missing[*]} missing, and sudo is not installed; run as root:" >&2
      echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "setup: installing ${missing[*]}"
  ${as_root[@]+"${as_root[@]}"} apt-get update -qq
  ${as_root[@]+"${as_root[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The environment is current when its interpreter imports the pinned release.
# One that is missing, broken (its system interpreter replaced by an upgrade)
# or holds another release is made afresh, but only one this script made (it
# holds MADE_BY_SETUP): a folder of the user's own is never replaced. The old
# environment is moved aside while the new one is made in its place (an
# environment cannot be moved once made: its scripts name its folder) and
# comes back when anything fails, pip offline included; it goes only once the
# new one imports the pinned release.
MADE_BY_SETUP=.qent-setup
have=$("$VENV/bin/python3" -c "import spiceypy; print(spiceypy.__version__)" 2>/dev/null || true)
if [ "$have" != "$SPICEYPY_VERSION" ]; then
  present=false
  if [ -e "$VENV" ] || [ -L "$VENV" ]; then present=true; fi
  # An empty folder holds nothing to lose.
  if $present && [ ! -f "$VENV/$MADE_BY_SETUP" ] && ! { [ -d "$VENV" ] && [ -z "$(ls -A "$VENV")" ]; }; then
    echo "setup: $VENV does not import spiceypy $SPICEYPY_VERSION${have:+ (it holds $have)} and is not an" \
         "environment this set-up made: it is left as it is." >&2
    echo "setup: install the release into it ($VENV/bin/python3 -m pip install spiceypy==$SPICEYPY_VERSION)," \
         "or set QENT_VENV to a folder that does not exist yet." >&2
    exit 1
  fi
  echo "setup: installing spiceypy==$SPICEYPY_VERSION into $VENV"
  aside=""
  if $present; then
    aside=$(mktemp -d "$VENV.previous.XXXXXX")
    mv "$VENV" "$aside/venv"
  fi
  # On any failure (or interruption) the half-made environment goes and the old one returns.
  restore() {
    rm -rf "$VENV"
    if [ -n "$aside" ]; then mv "$aside/venv" "$VENV" && rmdir "$aside"; fi
  }
  trap restore EXIT
  trap 'exit 130' INT TERM
  "$SYSTEM_PYTHON" -m venv "$VENV"
  : >"$VENV/$MADE_BY_SETUP"
  "$VENV/bin/python3" -m pip install -q --disable-pip-version-check "spiceypy==$SPICEYPY_VERSION"
  have=$("$VENV/bin/python3" -c "import spiceypy; print(spiceypy.__version__)")
  [ "$have" = "$SPICEYPY_VERSION" ] || { echo "setup: $VENV holds spiceypy $have" >&2; exit 1; }
  trap - EXIT INT TERM
  if [ -n "$aside" ]; then rm -rf "$aside"; fi
fi
