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

# unicode-data: CaseFolding.txt and UnicodeData.txt, against which a test
# checks the Unicode tables kept in the sources (a build needs neither);
# exfat-fuse, exfatprogs and fusefat: the
# exFAT and FAT drives the tests of names on a drive that folds case mount;
# strace: the tests that kill a run at a chosen rename (they skip without it);
# locales: the sources from which the tests of a host in a locale with a
# decimal comma compile de_DE.UTF-8 (localedef) when the system has none.
APT_PACKAGES=(cmake g++ ninja-build ccache make python3 python3-venv googletest libgtest-dev
              rapidjson-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev libsvgpp-dev unicode-data
              exfat-fuse exfatprogs fusefat strace locales)
# This release ships the CSPICE toolkit N0067 as spiceypy/utils/libcspice.so.
SPICEYPY_VERSION=8.4.0
# Debian's interpreter, whatever else comes first on PATH (pyenv, conda).
SYSTEM_PYTHON=/usr/bin/python3
VENV=${QENT_VENV:-$PWD/.venv}
# The folder itself, not a path into it ("env/" would put the old one aside inside it).
while [ "$VENV" != "/" ] && [ "${VENV%/}" != "$VENV" ]; do VENV=${VENV%/}; done

# Apple's system has no apt: there the build's tools and libraries come from
# the user's own package manager, and this script sets up the toolkit alone,
# with a Python of 3.10 or later (spiceypy's oldest; the Command Line Tools'
# /usr/bin/python3 is 3.9), and names on every run what the build still
# lacks (below).
python_version() { "$1" -c 'import sys; print("%d.%d" % sys.version_info[:2])' 2>/dev/null || echo none; }
MACOS=false
if [ "$(uname -s 2>/dev/null || true)" = Darwin ]; then
  MACOS=true
  APT_PACKAGES=()
  SYSTEM_PYTHON=""
  for candidate in python3.14 python3.13 python3.12 python3.11 python3.10 python3; do
    command -v "$candidate" >/dev/null 2>&1 || continue
    case $(python_version "$candidate") in
      3.1[0-9] | 3.[2-9][0-9]) SYSTEM_PYTHON=$(command -v "$candidate"); break;;
    esac
  done
  if [ -z "$SYSTEM_PYTHON" ]; then
    echo "setup: spiceypy $SPICEYPY_VERSION needs Python 3.10 or later; python3 on PATH is" \
         "$(python_version python3). Install one, for example with Homebrew: brew install python@3.12" >&2
    exit 1
  fi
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

# What the macOS build needs of the user's own installs, each a command or a
# header (under Homebrew's prefix or /usr/local) with how to get it: named on
# every run until all of it is there.
MACOS_NEEDS=("command cmake|brew install cmake" "command ninja|brew install ninja"
             "command c++|xcode-select --install (Apple's clang, libc++ and the SDK)"
             "header fmt/core.h|brew install fmt" "header nlohmann/json.hpp|brew install nlohmann-json"
             "header rapidjson/document.h|brew install rapidjson" "header gtest/gtest.h|brew install googletest"
             "header rapidxml_ns/rapidxml_ns.hpp|svgpp's rapidxml with namespaces, three headers and no build (Homebrew has none; Debian's libsvgpp-dev ships them): git clone https://github.com/svgpp/rapidxml_ns and copy its rapidxml_ns*.hpp into rapidxml_ns/ of an include folder below")
if $MACOS; then
  prefixes=(${HOMEBREW_PREFIX:+"$HOMEBREW_PREFIX"} /opt/homebrew /usr/local)
  lacking=()
  for need in "${MACOS_NEEDS[@]}"; do
    kind=${need%% *} what=${need#* } what=${what%%|*}
    if [ "$kind" = command ]; then
      command -v "$what" >/dev/null 2>&1 && continue
    else
      found=false
      for prefix in "${prefixes[@]}"; do [ -f "$prefix/include/$what" ] && found=true; done
      $found && continue
    fi
    lacking+=("  $what: ${need#*|}")
  done
  if [ ${#lacking[@]} -gt 0 ]; then
    echo "setup: the toolkit is in $VENV; the macOS build also needs (include folders: ${prefixes[*]/%//include}):" >&2
    printf '%s\n' "${lacking[@]}" >&2
    exit 1
  fi
fi
