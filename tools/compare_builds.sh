#!/usr/bin/env bash
# Replays answers files on two builds of ringfocus and compares, byte for
# byte, the console, the fault messages, the exit status and every file
# each run writes. Prints the sessions that differ; exits 1 if any does.
#
# Usage: tools/compare_builds.sh OLD_PROGRAM NEW_PROGRAM ANSWERS_DIR
# Answers files come from build/ringfocus_session_corpus DIR COUNT.
set -uo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
answers=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # program, answers file, folder
  mkdir -p "$3/nodir-parent"
  printf 'an earlier report\r\nof two lines\r\n' >"$3/old.txt"
  printf 'read only\r\n' >"$3/ro.txt"
  chmod 444 "$3/ro.txt"
  (cd "$3" && RINGFOCUS_THREADS=${RINGFOCUS_THREADS:-} timeout 60 "$1" \
    <"$2" >console.out 2>errors.out; echo $? >status.out)
}

sessions=0
differing=0
for file in "$answers"/*.txt; do
  sessions=$((sessions + 1))
  rm -rf "$work/a" "$work/b"
  run "$old" "$file" "$work/a"
  run "$new" "$file" "$work/b"
  if ! diff -r -q "$work/a" "$work/b" >"$work/diff" 2>&1; then
    differing=$((differing + 1))
    echo "== $(basename "$file") differs:"
    cat "$work/diff"
  fi
done
echo "$sessions sessions, $differing differ"
[ "$differing" -eq 0 ]
