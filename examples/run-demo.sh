#!/usr/bin/env bash
# Runs the demo session with the host program: six hours of the synthetic
# spacecraft QENTSAT over Mars, the attitude engine and the experiment engine
# together (a camera imaging into its store on the mass memory, two eclipses),
# once one-shot and once as a stepped session with the JSON timeline export,
# and shows what each run wrote.
set -uo pipefail
build_dir=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
host="$build_dir/bin/qent-host"
root="$here/demo"
output="$root/output"

# Lists the given files of the output folder with their sizes.
list_outputs() {
  for file in "$@"; do
    if [ -f "$output/$file" ]; then
      printf '  %-26s %9d bytes\n' "$file" "$(wc -c < "$output/$file")"
    else
      printf '  %-26s missing\n' "$file"
    fi
  done
}

# Ends the demo on a run's status: 0 goes on, 1 is a failure the library reported.
check_status() {
  local status=$1 what=$2
  if [ "$status" -eq 0 ]; then
    echo "The $what completed."
    echo
  elif [ "$status" -eq 1 ]; then
    echo "The $what ended with a failure reported by the library (see the log above)."
    exit 1
  else
    echo "The host could not run the library (status $status)." >&2
    exit "$status"
  fi
}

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
echo "== Files written by the one-shot run ($output)"
list_outputs qentsat_attitude.bc simulation_data.csv attitude.txt pointing.csv camera.csv plan.json demo_log.json
for report in "$output"/yrk/*; do
  [ -f "$report" ] && list_outputs "yrk/$(basename "$report")"
done
if [ -f "$output/camera.csv" ]; then
  echo
  echo "== The camera around its first switch-on and the first eclipse ($output/camera.csv)"
  grep -v '^#' "$output/camera.csv" | sed -n '1,2p;20,24p;51,56p'
fi
if [ -f "$output/simulation_data.csv" ]; then
  echo
  echo "== Solar flux entering the penumbra (00:50) and the umbra (00:52) ($output/simulation_data.csv)"
  grep -E '^time,|T00:(49:50|50:00|51:50|52:00),' "$output/simulation_data.csv" | cut -d, -f1,2
fi
echo
check_status "$status" "one-shot run"

echo "== qent-host stepped run of $root/session.json, with the JSON timeline export"
"$host" --quiet --stepped --export "$output/export.json" "$output/export.txt" \
  --json-log "$output/stepped_log.json" "$root" "$root/session.json" > "$output/stepped_host.txt"
status=$?
echo
echo "== Files written by the stepped run ($output)"
list_outputs export.json export.txt plan.json stepped_log.json stepped_host.txt
if [ -f "$output/export.txt" ]; then
  echo
  echo "== Science segments of the export ($output/export.txt)"
  cat "$output/export.txt"
fi
echo
check_status "$status" "stepped run"
