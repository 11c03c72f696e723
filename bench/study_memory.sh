#!/usr/bin/env bash
# Times ringfocus-study on a 1000 x 1000 study (1,000,000 designs, F 8,
# D 20, a cos^n feed) as a whole process and prints its wall time and peak
# resident memory, which must stay within 64 MiB: the CSV and JSON stream,
# and the grid keeps 20 bytes a design for the page.
#   bash bench/study_memory.sh [build/ringfocus-study]
set -euo pipefail
program=$(realpath "${1:-build/ringfocus-study}")
[ -x "$program" ] || { echo "study_memory: no program $program" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/million.toml" <<'STUDY'
units = "m"
focal_length = 8.0
diameter = 20.0
subreflector_diameter = { from = 1.0, to = 5.995, step = 0.005 }
effective_f_over_d = { from = 0.3, to = 1.299, step = 0.001 }
frequency_ghz = 10.0
surface_rms = 0.0003
[feed]
beamwidth = 60.0
level = 10.0
STUDY
# Peak resident memory from the kernel's rusage of the finished child.
read -r seconds kib < <(python3 - "$program" "$work/million.toml" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run([sys.argv[1], sys.argv[2]], check=True, stdout=subprocess.DEVNULL)
print(f"{time.monotonic() - start:.2f}",
      resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
)
designs=$(($(wc -l <"$work/million.csv") - 1))
mib=$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')
echo "study_memory: $designs designs in $seconds s, peak resident memory $mib MiB" \
  "(csv $(du -m "$work/million.csv" | cut -f1) MiB, json $(du -m "$work/million.json" | cut -f1) MiB)"
[ "$kib" -le $((64 * 1024)) ] || { echo "study_memory: above 64 MiB" >&2; exit 1; }
