#!/usr/bin/env bash
# The real program's command line: --help, -h and --version alone print to
# standard output and exit 0 without asking anything or creating a file;
# otherwise the arguments name files, a first "--" dropped.
#   command_line_test.sh PROGRAM VERSION
set -uo pipefail
program=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# run ARGS...: runs the program in an empty folder on the answers in $answers.
answers=""
run() {
  rm -rf "$work/run" && mkdir "$work/run"
  (cd "$work/run" && printf '%b' "$answers" | "$program" "$@" >../out 2>../err)
  status=$?
  files=$(cd "$work/run" && ls -A)
}

for option in --help -h; do
  run "$option"
  [ $status -eq 0 ] || fail "$option: exit status $status"
  head -n 1 out | grep -q '^Usage: ringfocus ' || fail "$option: no usage line"
  grep -q 'man ringfocus' out || fail "$option: no pointer to the manual"
  [ ! -s err ] || fail "$option: wrote to standard error: $(cat err)"
  [ -z "$files" ] || fail "$option: created $files"
  [ "$(wc -l <out)" -lt 24 ] || fail "$option: longer than a screen"
  cp out "help$option"
done
cmp -s help--help help-h || fail "-h and --help print different texts"

run --version
[ $status -eq 0 ] || fail "--version: exit status $status"
[ "$(cat out)" = "ringfocus $version" ] || fail "--version printed \"$(cat out)\", not \"ringfocus $version\""
[ -z "$files" ] || fail "--version: created $files"

if [ -w /dev/full ]; then
  "$program" --help >/dev/full 2>err
  status=$?
  [ $status -eq 1 ] || fail "--help to a full disk: exit status $status"
  grep -q '^ringfocus: write failure' err || fail "--help to a full disk: no fault line"
fi

# A blank report name takes the first file name; a focal length of 0 ends
# the run before anything is written, so the report is created empty.
answers='\n0\n'
for args in "-- --help" "--help extra" "-- --version" "-h -h" "-- -- x"; do
  set -- $args
  expected=$1
  [ "$1" = -- ] && expected=$2
  run "$@"
  [ $status -eq 0 ] || fail "$args: exit status $status"
  [ "$files" = "$expected" ] || fail "$args: created \"$files\", not \"$expected\""
  grep -q 'Stop - Program terminated.' out || fail "$args: the dialog did not run"
done

if [ $failures -eq 0 ]; then
  echo "command line: every case passed"
else
  exit 1
fi
