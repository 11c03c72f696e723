#!/usr/bin/env bash
# Regenerates the example reports, exports and studies in examples/ from
# their answers and study files, or checks that the committed ones are what
# the programs write now.
#   tools/update_examples.sh [PROGRAM [STUDY [VIEW]]]           rewrite them
#   tools/update_examples.sh --check [PROGRAM [STUDY [VIEW]]]   compare; exit 1 on a difference
# PROGRAM defaults to build/ringfocus, STUDY and VIEW to ringfocus-study and
# ringfocus-view beside it. The viewer's CAD files of the typical report
# are kept in examples/cad-typical/.
# Each answers file examples/NAME.txt names its files NAME-*.txt; each study
# examples/NAME.toml writes NAME.csv, NAME.json, NAME.html and NAME-best.txt,
# and the dialog run on NAME-best.txt writes NAME-best-report.txt. Each runs
# in an empty folder, so every file it writes there belongs to the example,
# and none other does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
examples=(typical wide-feed sweep)
studies=(study)

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
program=$(realpath "${1:-$root/build/ringfocus}")
[ -x "$program" ] || { echo "update_examples: no program $program" >&2; exit 2; }
study=$(realpath "${2:-$(dirname "$program")/ringfocus-study}")
[ -x "$study" ] || { echo "update_examples: no program $study" >&2; exit 2; }

view=$(realpath "${3:-$(dirname "$program")/ringfocus-view}")
[ -x "$view" ] || { echo "update_examples: no program $view" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
# Compares (or, without --check, replaces) the committed files of example
# $1 (its source file $2, its committed files $3) with those in folder $4.
settle() {
  local name=$1 source=$2 committed=$3 run=$4
  local written
  written=$(cd "$run" && ls)
  if ! $check; then
    for old in $committed; do rm -- "$root/examples/$old"; done
    cp -- "$run"/* "$root/examples/"
    echo "examples/$source: wrote $(echo $written)"
    return
  fi
  if [ "$written" != "$committed" ]; then
    echo "examples/$source writes: $(echo $written)" >&2
    echo "  but examples/ holds: $(echo $committed)" >&2
    failed=1
  fi
  for file in $written; do
    if ! cmp -s "$run/$file" "$root/examples/$file"; then
      echo "examples/$file differs from what the program writes now:" >&2
      diff "$root/examples/$file" "$run/$file" | head -n 20 >&2 || true
      failed=1
    fi
  done
}

for name in "${examples[@]}"; do
  run="$work/$name"
  mkdir "$run"
  if ! (cd "$run" && "$program" <"$root/examples/$name.txt" >/dev/null); then
    echo "update_examples: $name.txt did not end normally" >&2
    failed=1
    continue
  fi
  settle "$name" "$name.txt" \
    "$(cd "$root/examples" && ls -- "$name"-* 2>/dev/null || true)" "$run"
done

for name in "${studies[@]}"; do
  run="$work/$name"
  mkdir "$run"
  # Run from examples/ so the outputs name the study as a user there would,
  # whatever folder the tree is checked out in.
  if ! (cd "$root/examples" && "$study" "$name.toml" -o "$run" >/dev/null) ||
    ! (cd "$run" && "$program" <"$name-best.txt" >/dev/null); then
    echo "update_examples: $name.toml or its best design did not end normally" >&2
    failed=1
    continue
  fi
  settle "$name" "$name.toml" "$(cd "$root/examples" &&
    ls -- "$name".csv "$name".html "$name".json "$name"-* 2>/dev/null || true)" "$run"
done

# The typical design's STEP, STL and DXF files, as the viewer writes them.
cad="$work/cad-typical"
if ! "$view" "$root/examples/typical-report.txt" -o "$work/typical.html" \
  --cad "$cad" >/dev/null; then
  echo "update_examples: ringfocus-view --cad did not end normally" >&2
  failed=1
elif ! $check; then
  rm -rf -- "$root/examples/cad-typical"
  cp -r -- "$cad" "$root/examples/cad-typical"
  echo "examples/typical-report.txt: wrote cad-typical/ $(cd "$cad" && echo *)"
elif ! diff -r "$root/examples/cad-typical" "$cad" >/dev/null; then
  echo "examples/cad-typical/ differs from what ringfocus-view --cad writes now:" >&2
  diff -r "$root/examples/cad-typical" "$cad" | head -n 20 >&2 || true
  failed=1
fi

if $check; then
  if [ $failed -eq 0 ]; then
    echo "examples match the program"
  else
    echo "stale examples: run tools/update_examples.sh and review the diff" >&2
  fi
fi
exit $failed
