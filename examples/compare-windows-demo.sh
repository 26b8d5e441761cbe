#!/usr/bin/env bash
# Runs the demo's one-shot session twice, in a copy of examples/demo in the
# Windows build folder: with the Linux host and library, and with
# qent-host.exe and qent-if.dll under wine (each with its own kernel tool's
# kernel set), then compares their CSV outputs and attitude text (numbers to
# 1e-9 relative, scripts/compare_demo_outputs.py). Fails when a run fails or
# an output differs.
#
#   $1  the Linux build folder (bin/qent-host, bin/qent-kernels)
#   $2  the Windows build folder (bin/qent-host.exe, bin/qent-if.dll, wine-run)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux_build=$(cd "${1:?Linux build folder}" && pwd)
windows_build=$(cd "${2:?Windows build folder}" && pwd)

# A fresh copy of the demo's inputs, in one folder for both runs: the outputs
# name the session file's path.
demo="$windows_build/demo"
fresh_output() {
  rm -rf "$demo/output"
  mkdir -p "$demo/output"
}
rm -rf "$demo" "$windows_build/demo-linux-output"
mkdir -p "$demo"
cp -r "$here/demo/." "$demo"
period=(2031-03-01T00:00:00 2031-03-02T00:00:00)

echo "== The demo's one-shot session with the Linux library ($demo)"
fresh_output
"$linux_build/bin/qent-kernels" "$demo/output/kernels" "${period[@]}" >/dev/null
"$linux_build/bin/qent-host" --quiet "$demo" "$demo/session.json" >"$windows_build/demo-linux-host.txt"
mv "$demo/output" "$windows_build/demo-linux-output"

echo "== The same session with qent-if.dll, qent-host.exe under wine ($demo)"
fresh_output
run="$windows_build/wine-run"
"$run" "$windows_build/bin/qent-kernels.exe" "$demo/output/kernels" "${period[@]}" >/dev/null
"$run" "$windows_build/bin/qent-host.exe" --quiet "$demo" "$demo/session.json" >"$windows_build/demo-windows-host.txt"

echo "== Outputs of the Windows run ($demo/output) against the Linux run's ($windows_build/demo-linux-output)"
python3 "$(dirname "$here")/scripts/compare_demo_outputs.py" "$windows_build/demo-linux-output" "$demo/output"
