#!/usr/bin/env bash
# Runs the demo's one-shot session with the host program twice, in a copy of
# examples/demo: through the Linux library and through the macOS composition
# (each loaded with --library), each with the kernel tool's set, and compares
# the outputs: the CSV files and the attitude text with numbers to 1e-9
# relative (scripts/compare_demo_outputs.py), the kernels, JSON and XML read
# back with outside readers (scripts/read_back_demo_outputs.py). Fails when a
# run fails or an output differs.
#
#   $1  the build's program folder (qent-host, qent-kernels)
#   $2  the Linux library
#   $3  the macOS composition
#   $4  the Python of the environment that holds spiceypy
#   $5  a scratch folder of this comparison
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$(dirname "$here")")
bin=$1 linux_library=$2 macos_library=$3 python=$4 scratch=$5
demo="$scratch/demo"
rm -rf "$scratch"
mkdir -p "$scratch"
cp -r "$source_dir/examples/demo" "$demo"

# $1 the library, $2 the folder its outputs are moved to.
run_demo() {
  rm -rf "$demo/output"
  mkdir -p "$demo/output"
  "$bin/qent-kernels" "$demo/output/kernels" 2031-03-01T00:00:00 2031-03-02T00:00:00 >/dev/null
  "$bin/qent-host" --quiet --library "$1" "$demo" "$demo/session.json" >"$2.host.txt"
  mv "$demo/output" "$2"
}
echo "== The demo's one-shot session through $linux_library"
run_demo "$linux_library" "$scratch/linux-output"
echo "== The same session through $macos_library"
run_demo "$macos_library" "$scratch/macos-output"

echo "== Outputs of the macOS composition against the Linux library's"
"$python" "$source_dir/scripts/compare_demo_outputs.py" "$scratch/linux-output" "$scratch/macos-output"
"$python" "$source_dir/scripts/read_back_demo_outputs.py" "$scratch/linux-output" "$scratch/macos-output" \
  "$scratch/linux-output/kernels"
