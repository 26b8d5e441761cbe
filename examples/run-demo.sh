#!/usr/bin/env bash
# Runs the demo session with the host program and shows what the run did.
set -uo pipefail
build_dir=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
host="$build_dir/bin/qent-host"
root="$here/demo"

echo "== Synthetic SPICE kernel set for the demo period ($root/output/kernels)"
rm -rf "$root/output/kernels"
"$build_dir/bin/qent-kernels" "$root/output/kernels" 2031-03-01T00:00:00 2031-03-02T00:00:00 || exit 2
ls "$root/output/kernels"
echo

echo "== qent-host one-shot run of $root/session.json"
"$host" --quiet "$root" "$root/session.json"
status=$?
echo
echo "== JSON log written by the run ($root/output/demo_log.json)"
cat "$root/output/demo_log.json" 2>/dev/null || echo "(no JSON log written)"
echo
if [ "$status" -eq 0 ]; then
  echo "The demo run completed."
elif [ "$status" -eq 1 ]; then
  echo "The demo run ended with a failure reported by the library (see the log above)."
else
  echo "The host could not run the library (status $status)." >&2
  exit "$status"
fi
