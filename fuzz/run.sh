#!/usr/bin/env bash
# Builds the libFuzzer targets with the preset "fuzz" (clang, address and
# undefined-behaviour sanitizers, into build-fuzz/), fuzzes the whole
# dialog for the given number of seconds, starting from the seed sessions
# in fuzz/corpus-seed/, then the report reader and the viewer's writers as
# long, starting from the examples' reports, then study files with their
# pattern files for half as long, starting from fuzz/study-seed/ and the
# example study. Prints the number of inputs run; a crash, a sanitizer
# report, a wrong ending or a timeout fails with its reproducer.
# Usage: bash fuzz/run.sh [seconds]      (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target ringfocus_fuzzer ringfocus_report_fuzzer \
  ringfocus_study_fuzzer ringfocus_feed_files_fuzzer

corpus=build-fuzz/corpus
artifacts=build-fuzz/artifacts
log=build-fuzz/fuzz.log
mkdir -p "$corpus" "$artifacts"
seeds=fuzz/corpus-seed
if [ ! -d "$seeds" ]; then
  echo "warning: no $seeds/; fuzzing from an empty corpus"
  seeds=
fi

# Runs one target for a time and reports what it ran; a failure shows the
# log's end and the reproducers, and ends the run.
# Usage: run_target LABEL NOUN TARGET CORPUS SECONDS LOG [libFuzzer options]
run_target() {
  local label=$1 noun=$2 target=$3 inputs=$4 time=$5 out=$6 status=0 runs
  shift 6
  build-fuzz/fuzz/"$target" "$inputs" -max_total_time="$time" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 "$@" >"$out" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out" | tail -1)
  echo "$label: ${runs:-0} $noun run in ${time} s; corpus $(ls "$inputs" | wc -l) inputs"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$out"
    echo "$label failed (status $status); reproducers in $artifacts/:"
    ls "$artifacts"
    exit 1
  fi
}

# Inputs up to 8 KiB: long enough for several whole sessions with every
# table, short enough that the bounded files keep each run well under the
# timeout even for the largest legal tables.
run_target fuzzer sessions ringfocus_fuzzer "$corpus" "$seconds" "$log" \
  $seeds -max_len=8192 -dict=fuzz/session.dict -artifact_prefix="$artifacts/"

# The viewer's side: reports as input, the examples' reports as seeds.
reports=build-fuzz/report-corpus
mkdir -p "$reports"
cp examples/*-report.txt "$reports"/
run_target "report fuzzer" reports ringfocus_report_fuzzer "$reports" \
  "$seconds" build-fuzz/report-fuzz.log \
  -max_len=16384 -artifact_prefix="$artifacts/report-"

# The study's side: study files and their pattern files; a share of the
# time, its inputs being slower (a small study runs whole).
studies=build-fuzz/study-corpus
mkdir -p "$studies"
cp fuzz/study-seed/* examples/*.toml "$studies"/
run_target "study fuzzer" studies ringfocus_study_fuzzer "$studies" \
  $(((seconds + 1) / 2)) build-fuzz/study-fuzz.log \
  -max_len=4096 -dict=fuzz/study.dict -artifact_prefix="$artifacts/study-"

# Sky files and cut feed files, with the kernels on what they give; a
# quarter of the time, their parsers being small.
feeds=build-fuzz/feed-corpus
mkdir -p "$feeds"
cp fuzz/feed-seed/* "$feeds"/
run_target "feed files fuzzer" files ringfocus_feed_files_fuzzer "$feeds" \
  $(((seconds + 3) / 4)) build-fuzz/feed-fuzz.log \
  -max_len=32768 -artifact_prefix="$artifacts/feed-"
