#!/usr/bin/env bash
# Regenerates the example reports and exports in examples/ from their answers
# files, or checks that the committed ones are what the program writes now.
#   tools/update_examples.sh [PROGRAM]           rewrite examples/NAME-*
#   tools/update_examples.sh --check [PROGRAM]   compare; exit 1 on a difference
# PROGRAM defaults to build/ringfocus. Each answers file examples/NAME.txt
# names its files NAME-*.txt; it runs in an empty folder, so every file it
# writes there belongs to the example, and none other does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
examples=(typical wide-feed sweep)

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
program=$(realpath "${1:-$root/build/ringfocus}")
[ -x "$program" ] || { echo "update_examples: no program $program" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for name in "${examples[@]}"; do
  run="$work/$name"
  mkdir "$run"
  if ! (cd "$run" && "$program" <"$root/examples/$name.txt" >/dev/null); then
    echo "update_examples: $name.txt did not end normally" >&2
    failed=1
    continue
  fi
  written=$(cd "$run" && ls)
  committed=$(cd "$root/examples" && ls -- "$name"-* 2>/dev/null || true)
  if ! $check; then
    for old in $committed; do rm -- "$root/examples/$old"; done
    cp -- "$run"/* "$root/examples/"
    echo "examples/$name.txt: wrote $(echo $written)"
    continue
  fi
  if [ "$written" != "$committed" ]; then
    echo "examples/$name.txt writes: $(echo $written)" >&2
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
done

if $check; then
  if [ $failed -eq 0 ]; then
    echo "examples match the program"
  else
    echo "stale examples: run tools/update_examples.sh and review the diff" >&2
  fi
fi
exit $failed
