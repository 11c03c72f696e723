#!/usr/bin/env bash
# The study under an address-space limit 16 MB above what it needs to
# start, too small for the summaries of a million designs: "out of
# memory", status 2, no folder or file left.
# Release builds only: the sanitizers' shadow memory does not fit.
# Usage: study_memory_limit_test.sh RINGFOCUS_STUDY
set -u
study=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cat >big.toml <<'TOML'
units = "m"
focal_length = { from = 6, to = 10, step = 0.00401 }
diameter = 20
subreflector_diameter = { from = 2, to = 4, step = 0.00201 }
effective_f_over_d = 0.6
frequency_ghz = 10
[feed]
beamwidth = 60
level = 10
TOML
# The least limit, in steps of 4 MB, under which the program starts.
start=4096
until (ulimit -v $start; exec "$study" --version) >/dev/null 2>&1; do
  start=$((start + 4096))
  [ $start -lt 4194304 ] || { echo "FAILED: does not start under 4 GB"; exit 1; }
done
(ulimit -v $((start + 16384)); RINGFOCUS_THREADS=1 exec "$study" big.toml -o out/new) 2>err
status=$?
failures=0
[ $status -eq 2 ] || { echo "FAILED: status $status"; failures=1; }
[ "$(cat err)" = "ringfocus-study: out of memory" ] || { echo "FAILED: $(cat err)"; failures=1; }
[ ! -e out ] || { echo "FAILED: left: $(find out)"; failures=1; }
[ $failures -eq 0 ] && echo passed
exit $failures
