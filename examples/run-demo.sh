#!/usr/bin/env bash
# Runs the demo session with the host program: six hours of the synthetic
# spacecraft QENTSAT over Mars, attitude only, and shows what the run wrote.
set -uo pipefail
build_dir=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
host="$build_dir/bin/qent-host"
root="$here/demo"
output="$root/output"

echo "== Synthetic SPICE kernel set for the demo period ($output/kernels)"
# Outputs of an earlier run go first: every file listed below is this run's.
find "$output" -mindepth 1 ! -name .keep -exec rm -rf {} +
"$build_dir/bin/qent-kernels" "$output/kernels" 2031-03-01T00:00:00 2031-03-02T00:00:00 || exit 2
ls "$output/kernels"
echo

echo "== qent-host one-shot run of $root/session.json"
"$host" --quiet "$root" "$root/session.json"
status=$?
echo
echo "== Files written by the run ($output)"
for file in qentsat_attitude.bc simulation_data.csv attitude.txt pointing.csv demo_log.json; do
  if [ -f "$output/$file" ]; then
    printf '  %-22s %8d bytes\n' "$file" "$(wc -c < "$output/$file")"
  else
    printf '  %-22s missing\n' "$file"
  fi
done
if [ -f "$output/simulation_data.csv" ]; then
  echo
  echo "== First steps of the simulation data ($output/simulation_data.csv)"
  head -4 "$output/simulation_data.csv"
fi
echo
if [ "$status" -eq 0 ]; then
  echo "The demo run completed."
elif [ "$status" -eq 1 ]; then
  echo "The demo run ended with a failure reported by the library (see the log above)."
  exit 1
else
  echo "The host could not run the library (status $status)." >&2
  exit "$status"
fi
