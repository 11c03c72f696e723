#!/usr/bin/env bash
# Builds the libFuzzer targets with the preset "fuzz" (clang, address and
# undefined-behaviour sanitizers, into build-fuzz/), fuzzes the whole
# dialog for the given number of seconds, starting from the seed sessions
# in fuzz/corpus-seed/, then the report reader and the viewer's writers as
# long, starting from the examples' reports. Prints the number of inputs
# run; a crash, a sanitizer report, a wrong ending or a timeout fails with
# its reproducer.
# Usage: bash fuzz/run.sh [seconds]      (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target ringfocus_fuzzer ringfocus_report_fuzzer

corpus=build-fuzz/corpus
artifacts=build-fuzz/artifacts
log=build-fuzz/fuzz.log
mkdir -p "$corpus" "$artifacts"
seeds=fuzz/corpus-seed
if [ ! -d "$seeds" ]; then
  echo "warning: no $seeds/; fuzzing from an empty corpus"
  seeds=
fi

# Inputs up to 8 KiB: long enough for several whole sessions with every
# table, short enough that the bounded files keep each run well under the
# timeout even for the largest legal tables.
status=0
build-fuzz/fuzz/ringfocus_fuzzer "$corpus" $seeds \
  -max_total_time="$seconds" -max_len=8192 -timeout=30 -rss_limit_mb=2048 \
  -dict=fuzz/session.dict -artifact_prefix="$artifacts/" \
  -print_final_stats=1 >"$log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
echo "fuzzer: ${runs:-0} sessions run in ${seconds} s; corpus $(ls "$corpus" | wc -l) inputs"
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log"
  echo "fuzzer failed (status $status); reproducers in $artifacts/:"
  ls "$artifacts"
  exit 1
fi

# The viewer's side: reports as input, the examples' reports as seeds.
reports=build-fuzz/report-corpus
mkdir -p "$reports"
cp examples/*-report.txt "$reports"/
rlog=build-fuzz/report-fuzz.log
status=0
build-fuzz/fuzz/ringfocus_report_fuzzer "$reports" \
  -max_total_time="$seconds" -max_len=16384 -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/report-" -print_final_stats=1 >"$rlog" 2>&1 ||
  status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$rlog" | tail -1)
echo "report fuzzer: ${runs:-0} reports run in ${seconds} s; corpus $(ls "$reports" | wc -l) inputs"
if [ "$status" -ne 0 ]; then
  tail -n 60 "$rlog"
  echo "report fuzzer failed (status $status); reproducers in $artifacts/:"
  ls "$artifacts"
  exit 1
fi
