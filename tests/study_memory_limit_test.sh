#!/usr/bin/env bash
# The study under a 20 MB address-space limit, too small for the summaries
# of a million designs: "out of memory", status 2, no folder or file left.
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
(ulimit -v 20000; RINGFOCUS_THREADS=1 exec "$study" big.toml -o out/new) 2>err
status=$?
failures=0
[ $status -eq 2 ] || { echo "FAILED: status $status"; failures=1; }
[ "$(cat err)" = "ringfocus-study: out of memory" ] || { echo "FAILED: $(cat err)"; failures=1; }
[ ! -e out ] || { echo "FAILED: left: $(find out)"; failures=1; }
[ $failures -eq 0 ] && echo passed
exit $failures
