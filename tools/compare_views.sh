#!/usr/bin/env bash
# Runs two builds of ringfocus-view on the same reports (the committed
# example reports, and the report OLD_DIALOG writes for the whole-session
# answers) and compares every output byte for byte: page, SVG, CSV, JSON,
# standard output, standard error and exit status. Exits 1 if any differs.
#
# Usage: tools/compare_views.sh OLD_VIEWER NEW_VIEWER OLD_DIALOG
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
dialog=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/reports" "$work/session"
cp "$root"/examples/*-report.txt "$work/reports/"
(cd "$work/session" && "$dialog" <"$root/tests/view/whole_session.txt" \
  >/dev/null 2>&1)
cp "$work/session/r.txt" "$work/reports/whole-session-report.txt"

view() {  # viewer, output folder
  for report in "$work"/reports/*.txt; do
    local name
    name=$(basename "$report" .txt)
    mkdir -p "$2/$name"
    (cd "$2" && "$1" "$report" -o "$name/page.html" --svg "$name/svg" \
      --csv "$name/csv" --json "$name/data.json" >"$name/stdout" \
      2>"$name/stderr"; echo $? >"$name/status")
  done
}
view "$old" "$work/a"
view "$new" "$work/b"
files=$(find "$work/a" -type f ! -name .ringfocus-manifest | wc -l)
# The manifests record each run's own inodes and times.
if diff -r -x .ringfocus-manifest "$work/a" "$work/b"; then
  echo "$files outputs, none differs"
else
  echo "outputs differ"
  exit 1
fi
