#!/usr/bin/env bash
# The programs' fault lines and standard output as a script meets them:
# names with control characters shown escaped by all three programs, and
# the study's list of files to a full disk or a closed pipe a fault.
# Usage: program_faults_test.sh RINGFOCUS RINGFOCUS_STUDY RINGFOCUS_VIEW REPORT
set -u
dialog=$1 study=$2 view=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# No fault line may hold ESC, BEL, NUL, CSI (U+009B) or U+202E raw.
raw_controls() { LC_ALL=C grep -qaP '[\x00-\x08\x0b-\x1f\x7f]|\xc2\x9b|\xe2\x80\xae' "$1"; }

printf 'a\033[31mRED\007\000b\n' | "$dialog" >/dev/null 2>err
raw_controls err && fail "the dialog's fault line holds raw controls"
grep -q 'a\\x1b\[31mRED\\x07\\x00b' err || fail "the dialog's fault line: $(cat -v err)"

name=$(printf 'x\302\233y\342\200\256.toml')
"$study" "$name" 2>err
[ $? -eq 2 ] || fail "study of a missing file: status"
raw_controls err && fail "the study's fault line holds raw controls"
grep -q 'x\\u009by\\u202e.toml' err || fail "the study's fault line: $(cat -v err)"

"$view" "$name" 2>err
[ $? -eq 2 ] || fail "viewer of a missing file: status"
raw_controls err && fail "the viewer's fault line holds raw controls"

cat >s.toml <<'TOML'
units = "m"
focal_length = 8
diameter = 20
subreflector_diameter = 3
effective_f_over_d = 0.6
frequency_ghz = 10
[feed]
beamwidth = 60
level = 10
TOML
if [ -w /dev/full ]; then
  "$study" s.toml >/dev/full 2>err
  status=$?
  [ $status -eq 2 ] || fail "study to a full disk: exit status $status"
  grep -q '^ringfocus-study: cannot write: standard output' err ||
    fail "study to a full disk: $(cat err)"
fi
# A closed pipe: its reader is gone before the study starts.
status=$(python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
print(subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.DEVNULL).returncode)
' "$study" s.toml)
[ "$status" = 2 ] || fail "study to a closed pipe: exit status $status"

# A name the dialog could not take as one answer line is refused before
# anything is written; a name that is not UTF-8 gives UTF-8 pages and JSON.
for bad in $'new\nline' $'tab\tbed' $'bell\a'; do
  mkdir -p named && rm -rf named/* && cp s.toml "named/$bad.toml"
  "$study" "named/$bad.toml" >/dev/null 2>err
  [ $? -eq 2 ] || fail "a study named $(printf %q "$bad") was run"
  [ "$(find named -mindepth 1 -printf x | wc -c)" -eq 1 ] || fail "files written for $(printf %q "$bad")"
done
raw=$(printf 'raw\377')
cp s.toml "$raw.toml"
"$study" "$raw.toml" >/dev/null 2>err || fail "a study named with byte 255: $(cat -v err)"
for f in "$raw.json" "$raw.html"; do
  iconv -f UTF-8 -t UTF-8 "$f" >/dev/null 2>&1 || fail "$(printf %q "$f") is not UTF-8"
done
cp "$4" "$raw-report.txt"
"$view" "$raw-report.txt" --json "$raw-view.json" >/dev/null 2>err ||
  fail "the viewer on a report named with byte 255: $(cat -v err)"
for f in "$raw-report.html" "$raw-view.json"; do
  iconv -f UTF-8 -t UTF-8 "$f" >/dev/null 2>&1 || fail "$(printf %q "$f") is not UTF-8"
done

[ $failures -eq 0 ] && echo passed
exit $((failures > 0))
