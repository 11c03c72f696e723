#!/usr/bin/env bash
# Times whole runs of the program, as a process, on two scripted sessions:
#   heavy:   the typical design with a 1000-row machining table, both Ticra
#            and both CHAMP exports of 999 points, one feed, a 2001-row
#            U-space table, two 2001-row angular tables, then a second
#            sub-design for a 201-row loss sweep of each mode;
#   minimal: names the report and ends.
# Wall time with hyperfine when installed (else a loop timed with date), and
# peak resident memory from GNU time -v.
# Usage: bench/heavy_session.sh [path to ringfocus] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build-bench/ringfocus}")
runs=${2:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '%s\n' r.txt 8 20 3 0.6 \
  y "0 2.997 0.003" \
  y ticra-sub.txt "0 3 999" \
  y champ-sub.txt 3 "0 3 999" \
  y ticra-main.txt "0 20 999" \
  y champ-main.txt 3 "0 20 999" \
  y "60 10" \
  y "0 20 0.01" n \
  y 10 4 "0 20 0.01" y \
  y 10 4 "-10 10 0.01" n \
  n n \
  y 1 10 "20 220 1" \
  3 0.6 n n n n n n \
  y 2 60 "0 20 0.1" \
  0 0 >heavy.txt
printf '%s\n' r.txt 0 >minimal.txt

# The heavy session must run to its end and write what it promises.
"$program" <heavy.txt >console.txt
grep -q 'Stop - Program terminated.' console.txt
echo "heavy session: report $(wc -l <r.txt) lines, exports $(cat ticra-*.txt champ-*.txt | wc -l) lines, console $(wc -l <console.txt) lines"

for session in heavy minimal; do
  echo "== $session session"
  if command -v hyperfine >/dev/null; then
    # The shell that applies the redirections is timed too; hyperfine
    # subtracts its start-up.
    hyperfine --warmup 5 --runs "$runs" --shell=sh --style=basic \
      "'$program' <$session.txt >/dev/null" 2>/dev/null | grep -E 'Time|Range'
  else
    best=
    total=0
    for _ in $(seq "$runs"); do
      start=$(date +%s%N)
      "$program" <$session.txt >/dev/null
      took=$(( $(date +%s%N) - start ))
      total=$((total + took))
      [ -z "$best" ] || [ "$took" -lt "$best" ] && best=$took
    done
    echo "  mean $((total / runs / 1000)) us, best $((best / 1000)) us over $runs runs (includes starting a process from bash)"
  fi
  /usr/bin/time -v "$program" <$session.txt 2>time.txt >/dev/null
  echo "  peak resident memory: $(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt) KiB"
done
