#!/usr/bin/env bash
# Times whole runs of the program, as a process, on three scripted sessions:
#   heavy:   the typical design with a 1000-row machining table, both Ticra
#            and both CHAMP exports of 999 points, one feed, a 2001-row
#            U-space table, two 2001-row angular tables, then a second
#            sub-design for a 201-row loss sweep of each mode;
#   million: the typical design and one angular table of 1,000,000 rows;
#   minimal: names the report and ends.
# Each session runs on the program with its default worker threads, on the
# same program with RINGFOCUS_THREADS=1, and on a second build when one is
# given (main before a change, say), alternating run by run so that both
# meet the same machine. Wall time (best and mean, including starting the
# process from bash), peak resident memory from GNU time -v and, with
# strace installed, the write() calls of one run.
# Usage: bench/heavy_session.sh [program] [runs] [second program]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build-bench/ringfocus}")
runs=${2:-50}
other=${3:+$(realpath "$3")}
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
printf '%s\n' r.txt 8 20 3 0.6 n n n n n y "60 10" n \
  y 10 4 "0 19.9999 0.00002" y n n n 0 0 >million.txt
printf '%s\n' r.txt 0 >minimal.txt

# The variants as commands: label, then the command.
labels=("this build" "this build, RINGFOCUS_THREADS=1")
commands=("$program" "env RINGFOCUS_THREADS=1 $program")
if [ -n "$other" ]; then
  labels+=("second build")
  commands+=("$other")
fi

# The heavy session must run to its end and write what it promises, alike
# on every variant.
for i in "${!commands[@]}"; do
  ${commands[$i]} <heavy.txt >console.txt
  grep -q 'Stop - Program terminated.' console.txt
  cat r.txt ticra-*.txt champ-*.txt console.txt | md5sum >"sum$i.txt"
  cmp -s sum0.txt "sum$i.txt" || echo "  NOTE: ${labels[$i]} writes other bytes than ${labels[0]}"
done
echo "heavy session: report $(wc -l <r.txt) lines, exports $(cat ticra-*.txt champ-*.txt | wc -l) lines, console $(wc -l <console.txt) lines"
echo "CPUs this process may run on: $(nproc)"

for session in heavy million minimal; do
  count=$runs
  [ "$session" = million ] && count=$(((runs + 9) / 10))
  echo "== $session session, $count runs of each, alternating"
  declare -A best=() total=()
  for _ in $(seq "$count"); do
    for i in "${!commands[@]}"; do
      start=$(date +%s%N)
      ${commands[$i]} <$session.txt >/dev/null
      took=$(($(date +%s%N) - start))
      total[$i]=$((${total[$i]:-0} + took))
      if [ -z "${best[$i]:-}" ] || [ "$took" -lt "${best[$i]}" ]; then best[$i]=$took; fi
    done
  done
  for i in "${!commands[@]}"; do
    /usr/bin/time -v ${commands[$i]} <$session.txt 2>time.txt >/dev/null
    memory=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)
    writes=
    if command -v strace >/dev/null; then
      strace -f -c -o strace.txt ${commands[$i]} <$session.txt >/dev/null
      writes=", write() $(awk '$NF == "write" {n = $4} END {print n + 0}' strace.txt)"
      writes+=" writev() $(awk '$NF == "writev" {n = $4} END {print n + 0}' strace.txt)"
    fi
    printf '  %-34s best %8.2f ms, mean %8.2f ms, peak memory %6d KiB%s\n' \
      "${labels[$i]}:" "$(echo "${best[$i]} / 1000000" | bc -l)" \
      "$(echo "${total[$i]} / $count / 1000000" | bc -l)" "$memory" "$writes"
  done
  for i in "${!commands[@]}"; do
    [ "$i" -eq 0 ] && continue
    printf '  %s / %s: best %.2fx, mean %.2fx\n' "${labels[$i]}" "${labels[0]}" \
      "$(echo "${best[$i]} / ${best[0]}" | bc -l)" \
      "$(echo "${total[$i]} / ${total[0]}" | bc -l)"
  done
  unset best total
done
