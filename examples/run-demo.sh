#!/usr/bin/env bash
# Runs the demo with the host program: six hours of the synthetic spacecraft
# QENTSAT over Mars, the attitude engine and the experiment engine together
# (a camera imaging into files on the mass memory, two eclipses that a battery
# carries it through, a medium-gain antenna tracking the Earth, a ground-station
# contact that downlinks the camera's files). session.json
# runs one-shot and asks for every output a session can name;
# stepped_session.json runs as a stepped session with the JSON timeline export
# and the host's log of the whole session, into a folder of its own. Lists
# what each run wrote, and fails when an output is missing or a log holds an
# ERROR.
set -uo pipefail
build_dir=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
host="$build_dir/bin/qent-host"
root="$here/demo"
output="$root/output"
stepped="$output/stepped"
missing=0

# Lists the given files of a folder with their sizes and what they hold
# ("file|what" pairs), and counts the missing ones.
list_outputs() {
  local folder=$1
  shift
  for entry in "$@"; do
    local file=${entry%%|*} what=${entry#*|}
    if [ -f "$folder/$file" ]; then
      printf '  %-26s %9d bytes  %s\n' "$file" "$(wc -c < "$folder/$file")" "$what"
    else
      printf '  %-26s   missing  %s\n' "$file" "$what"
      missing=$((missing + 1))
    fi
  done
}

# The ERROR and FATAL records of a JSON log, one line each; the count as status.
log_errors() {
  python3 - "$1" <<'EOF'
import json, sys
with open(sys.argv[1], encoding="utf-8") as log:
    bad = [r for r in json.load(log) if r.get("severity") in ("ERROR", "FATAL")]
for r in bad:
    print("  [%s] %s %s" % (r["severity"], r.get("time", ""), r.get("text", "")))
sys.exit(min(len(bad), 100))
EOF
}

# The experiment engine's report files in a run's folder.
list_reports() {
  for report in "$1"/yrk/*; do
    [ -f "$report" ] && list_outputs "$1" "yrk/$(basename "$report")|experiment engine report"
  done
}

# Shows lines of an output (sed addresses, comments left out) under a title.
excerpt() {
  local folder=$1 file=$2 title=$3 lines=$4
  [ -f "$folder/$file" ] || return 0
  echo
  echo "== $title ($folder/$file)"
  grep -v '^#' "$folder/$file" | sed -n "$lines"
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

# Fails the demo when a log names an error or an output is missing.
check_outputs() {
  local log=$1 what=$2
  if [ -f "$log" ] && ! log_errors "$log"; then
    echo "The $what logged errors (above, from $log)."
    exit 1
  fi
  if [ "$missing" -ne 0 ]; then
    echo "The $what did not write $missing of its outputs."
    exit 1
  fi
}

# What both runs write: the attitude outputs and the experiment engine's timeline.
attitude_outputs=(
  "qentsat_attitude.bc|spacecraft attitude kernel (CK)"
  "qentsat_solar_arrays.bc|solar-array kernel: both wings' rotation (CK)"
  "qentsat_mga.bc|medium-gain antenna kernel: boom and dish (CK)"
  "attitude.txt|spacecraft attitude every 10 s (qx, qy, qz, qw)"
  "resolved_ptr.xml|the pointing request as resolved (PTR)"
  "plan.json|JSON instrument timeline"
)

# Removes what this demo writes, and only that: the outputs its two sessions
# name (with the files of their report folders and the temporaries a killed
# run left beside them), the kernel set and the stepped host's own files.
# Other files of the output folder stay, such as kernels written there for
# another period.
remove_demo_outputs() {
  python3 - "$root" "$output" "$stepped" <<'EOF'
import glob, json, os, sys
root, output, stepped = sys.argv[1:4]
names = [os.path.join(output, "kernels", "qent_synthetic" + end)
         for end in (".tls", ".tsc", ".tf", ".tpc", ".bsp", ".tm", "_attitude.bc")]
names += [os.path.join(stepped, name) for name in ("export.json", "export.txt", "stepped_log.json", "stepped_host.txt")]
for session in ("session.json", "stepped_session.json"):
    with open(os.path.join(root, session), encoding="utf-8") as text:
        configuration = json.load(text)["sessionConfiguration"]
    outputs = configuration.get("outputFiles", {})
    folder = os.path.join(root, outputs.get("baselineRelPath", ""))
    paths = [value for key, value in outputs.items() if key not in ("baselineRelPath", "simOutputFilesPath")]
    paths += [pack.get("filePath") for pack in outputs.get("dataPacks", [])]
    paths += [configuration.get("logging", {}).get(key) for key in ("jsonLogFile", "spiceErrorFile")]
    names += [os.path.join(folder, path) for path in paths if isinstance(path, str) and path]
    if outputs.get("simOutputFilesPath"):
        names += glob.glob(os.path.join(folder, outputs["simOutputFilesPath"], "*"))
for name in names:
    for written in [name] + glob.glob(glob.escape(name) + ".??????.partial"):
        if os.path.isfile(written) or os.path.islink(written):
            os.remove(written)
EOF
}

echo "== Synthetic SPICE kernel set for the demo period ($output/kernels)"
# Outputs of an earlier run go first: every file listed below is this run's.
remove_demo_outputs || exit 2
"$build_dir/bin/qent-kernels" "$output/kernels" 2031-03-01T00:00:00 2031-03-02T00:00:00 || exit 2
ls "$output/kernels"
echo

echo "== qent-host one-shot run of $root/session.json"
"$host" --quiet "$root" "$root/session.json"
status=$?
echo
echo "== Files written by the one-shot run ($output)"
list_outputs "$output" "${attitude_outputs[@]}" \
  "simulation_data.csv|flux, solar-array angles and power, quaternion per step" \
  "solar_arrays.csv|rotation of the +Y and -Y wings per step" \
  "mga.csv|antenna dish elevation and boom azimuth per step" \
  "power.csv|solar-array power of the plan and of the loaded kernels" \
  "ssmm_files.csv|the camera's files on the mass memory and their downlink" \
  "pointing.csv|data pack: Sun angle, pointing mode, block, antenna angle" \
  "camera.csv|data pack: camera power and store" \
  "battery.csv|data pack: battery depth of discharge, solar-array power" \
  "downlink.csv|data pack: transmitter rate, downlink available, volume downlinked" \
  "demo_log.json|JSON log of the run"
list_reports "$output"
excerpt "$output" camera.csv "The camera around its first switch-on and the first eclipse" '1,2p;20,24p;51,56p'
if [ -f "$output/simulation_data.csv" ]; then
  echo
  echo "== Solar flux entering the penumbra (00:50) and the umbra (00:52) ($output/simulation_data.csv)"
  grep -E '^time,|T00:(49:50|50:00|51:50|52:00),' "$output/simulation_data.csv" | cut -d, -f1,2
fi
excerpt "$output" battery.csv "The battery through the first umbra and its recharge" '1,2p;54,56p;72,74p;90,96p'
excerpt "$output" downlink.csv "The ground-station contact from 04:10 to 05:40" '1,2p;252,254p;264,266p;342,344p'
excerpt "$output" ssmm_files.csv "The camera's files, downlinked in the contact" p
echo
check_status "$status" "one-shot run"
check_outputs "$output/demo_log.json" "one-shot run"

echo "== qent-host stepped run of $root/stepped_session.json, with the JSON timeline export"
mkdir -p "$stepped"
"$host" --quiet --stepped --export "$stepped/export.json" "$stepped/export.txt" \
  --json-log "$stepped/stepped_log.json" "$root" "$root/stepped_session.json" > "$stepped/stepped_host.txt"
status=$?
echo
echo "== Files written by the stepped run ($stepped)"
list_outputs "$stepped" "${attitude_outputs[@]}" \
  "export.json|JSON timeline export of the plan's science segments" \
  "export.txt|the export's text summary" \
  "stepped_log.json|JSON log of the whole session, written by the host" \
  "stepped_host.txt|what the host printed"
list_reports "$stepped"
excerpt "$stepped" export.txt "Science segments of the export" p
echo
check_status "$status" "stepped run"
check_outputs "$stepped/stepped_log.json" "stepped run"
