#!/usr/bin/env bash
# `make fuzz`: builds the fuzz targets of tests/fuzz with clang, libFuzzer,
# AddressSanitizer and UBSan in their own build folder, runs each for
# FUZZ_SECONDS (FUZZ_JOBS targets at a time) and prints, per target, the
# executions, the coverage and what it found. Installs clang when absent.
#
#   FUZZ_SECONDS  seconds per target (60)
#   FUZZ_TARGETS  targets to run, separated by spaces (every folder of tests/fuzz/corpus)
#   FUZZ_JOBS     targets fuzzed at once (1)
#   FUZZ_MAX_LEN  longest input in bytes (131072)
#   FUZZ_DIR      build folder (build-fuzz)
#   JOBS          compile jobs (nproc)
#   QENT_VENV     the virtual environment that holds spiceypy (.venv)
#
# Each target's corpus grows in FUZZ_DIR/corpus/<target>, seeded from
# tests/fuzz/corpus/<target> and tests/fuzz/regressions/<target>; what it
# finds (crash-*, leak-*, timeout-*, oom-*) lands in FUZZ_DIR/findings/<target>
# and its output in FUZZ_DIR/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FUZZ_JOBS=${FUZZ_JOBS:-1}
# Inputs up to 128 KB: long lines are tried (a seed holds one of 70,000 characters).
FUZZ_MAX_LEN=${FUZZ_MAX_LEN:-131072}
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
QENT_VENV=${QENT_VENV:-$PWD/.venv}
JOBS=${JOBS:-$(nproc)}

# A clang whose runtime has libFuzzer: the fuzzer needs no more than that.
fuzzer_links() {
  command -v clang++ >/dev/null || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o /dev/null 2>/dev/null
}
if ! fuzzer_links; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "fuzz: installing clang"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq clang >/dev/null
  fuzzer_links || { echo "fuzz: clang cannot link libFuzzer programs" >&2; exit 1; }
fi

CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQENT_FUZZ=ON \
  -DQENT_BUILD_TESTS=OFF -DQENT_PYTHON="$QENT_VENV/bin/python3" >/dev/null
cmake --build "$FUZZ_DIR" -j "$JOBS" --target qent-fuzz-targets

targets=${FUZZ_TARGETS:-$(cd tests/fuzz/corpus && ls -d */ | tr -d /)}
mkdir -p "$FUZZ_DIR/logs"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

fuzz_one() {
  local target=$1
  local corpus="$FUZZ_DIR/corpus/$target" findings="$FUZZ_DIR/findings/$target"
  mkdir -p "$corpus" "$findings"
  local seeds=("tests/fuzz/corpus/$target")
  [ -d "tests/fuzz/regressions/$target" ] && seeds+=("tests/fuzz/regressions/$target")
  # A timeout is an input that runs for 30 s; an input may use 2 GB.
  "$FUZZ_DIR/bin/fuzz/qent-fuzz-$target" "$corpus" "${seeds[@]}" -dict="tests/fuzz/dict/$target.dict" \
    -max_total_time="$FUZZ_SECONDS" -max_len="$FUZZ_MAX_LEN" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$FUZZ_DIR/logs/$target.log" 2>&1 || true
}
export -f fuzz_one
export FUZZ_DIR FUZZ_SECONDS FUZZ_MAX_LEN
printf '%s\n' $targets | xargs -P "$FUZZ_JOBS" -I{} bash -c 'fuzz_one {}'

printf '\n%-20s %12s %8s %8s %8s  %s\n' target executions cov features seconds findings
for target in $targets; do
  log="$FUZZ_DIR/logs/$target.log"
  # A target stopped by a find before its first figures has none of them.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  seconds=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  found=$(ls "$FUZZ_DIR/findings/$target" 2>/dev/null | tr '\n' ' ')
  printf '%-20s %12s %8s %8s %8s  %s\n' "$target" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${seconds:-stopped}" \
    "${found:-none}"
done
