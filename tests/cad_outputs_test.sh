#!/usr/bin/env bash
# The CAD files as the programs write them, all or nothing: the viewer's
# --cad DIR and the study's [outputs] cad = true, into a new folder and into
# a folder that may not be written (run as another user through setpriv;
# skipped when not root).
#   cad_outputs_test.sh VIEW STUDY EXAMPLES
set -euo pipefail
view=$1 study=$2 examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "cad_outputs: $*" >&2; exit 1; }

# The viewer: page and four files, named on standard output in order.
"$view" "$examples/typical-report.txt" -o "$work/page.html" --cad "$work/cad" \
  >"$work/names"
printf '%s\n' "$work/page.html" "$work/cad/design1.step" \
  "$work/cad/design1-main.stl" "$work/cad/design1-sub.stl" \
  "$work/cad/design1.dxf" | cmp -s - "$work/names" ||
  fail "viewer named $(cat "$work/names")"
grep -q "SI_UNIT(\$,.METRE.)" "$work/cad/design1.step" ||
  fail "viewer's STEP is not in metres"
diff -r "$examples/cad-typical" "$work/cad" >/dev/null ||
  fail "viewer's CAD files differ from examples/cad-typical"

# A design with no solids: the page is written, the CAD files are not, the
# run says why and ends with status 1. Each case: a sed edit of the typical
# report, then the note expected.
while IFS='|' read -r edit note; do
  sed "$edit" "$examples/typical-report.txt" >"$work/edited.txt"
  status=0
  "$view" "$work/edited.txt" -o "$work/edited.html" --cad "$work/none" \
    >"$work/names" 2>"$work/err" || status=$?
  [ "$status" = 1 ] || fail "viewer ended with $status for '$edit'"
  grep -qF "design1: no CAD files: $note" "$work/err" ||
    fail "viewer said $(cat "$work/err") for '$edit'"
  [ ! -e "$work/none" ] || fail "viewer wrote CAD files for '$edit'"
  [ -s "$work/edited.html" ] || fail "viewer wrote no page for '$edit'"
done <<'CASES'
s/^\( Main reflector focal length\).*/\1*********/|the report gives no value for the main reflector focal length
s/^\( Subreflector diameter: *\)3.0000/\119.900/|its dimensions describe no pair of solids
CASES

# The study: its refined best's four files beside the others.
sed -e 's/step = 0.1 }/step = 1.0 }/' -e 's/step = 0.025 }/step = 0.25 }/' \
  "$examples/study.toml" >"$work/coarse.toml"
printf '\n[outputs]\ncad = true\n' >>"$work/coarse.toml"
"$study" "$work/coarse.toml" -o "$work/study" >"$work/names"
for suffix in .csv .json .html -best.txt -best.step -best-main.stl \
  -best-sub.stl -best.dxf; do
  grep -qx -- "$work/study/coarse$suffix" "$work/names" ||
    fail "study did not name coarse$suffix"
  [ -s "$work/study/coarse$suffix" ] || fail "study wrote no coarse$suffix"
done
head -c 5 "$work/study/coarse-best-main.stl" | grep -qv solid ||
  fail "binary STL header begins with solid"
grep -q "SI_UNIT(\$,.METRE.)" "$work/study/coarse-best.step" ||
  fail "study's STEP is not in metres"

# A report that names no length unit: metres, said on standard error and
# in each file's header; --unit names another, and only m, mm, in or ft.
"$view" "$examples/sweep-report.txt" -o "$work/sweep.html" --cad "$work/m" \
  >/dev/null 2>"$work/errors"
grep -q "design1: the report names no length unit: its CAD files are in metres" \
  "$work/errors" || fail "no word of the metres assumed: $(cat "$work/errors")"
head -c 80 "$work/m/design1-main.stl" | grep -q "unit m (assumed)" ||
  fail "the STL header does not say its metres are assumed"
grep -q "assumed: nothing named a unit" "$work/m/design1.dxf" ||
  fail "the DXF header does not say its metres are assumed"
"$view" "$examples/sweep-report.txt" -o "$work/sweep.html" --cad "$work/mm" \
  --unit mm >/dev/null 2>"$work/errors"
! grep -q "length unit" "$work/errors" ||
  fail "--unit mm still warned: $(cat "$work/errors")"
grep -q "SI_UNIT(.MILLI.,.METRE.)" "$work/mm/design1.step" ||
  fail "--unit mm did not give a STEP file in millimetres"
head -c 80 "$work/mm/design1-main.stl" | grep -q "unit mm," ||
  fail "--unit mm did not give an STL header in millimetres"
status=0
"$view" "$examples/sweep-report.txt" --cad "$work/cm" --unit cm \
  2>/dev/null || status=$?
[ "$status" = 2 ] && [ ! -e "$work/cm" ] || fail "--unit cm was taken"

if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
  echo "cad_outputs: not root or no setpriv; the unwritable folder is not tried"
  exit 0
fi
# As nobody: the page's folder may be written, the CAD folder not; nothing
# at all is written, and the run says why.
chmod 755 "$work"
mkdir -m 777 "$work/open"
mkdir -m 755 "$work/closed"
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
if as_nobody "$view" "$examples/typical-report.txt" -o "$work/open/page.html" \
  --cad "$work/closed" >/dev/null 2>"$work/err"; then
  fail "viewer wrote into a folder it may not write"
fi
grep -q "Permission denied" "$work/err" || fail "viewer said $(cat "$work/err")"
[ -z "$(ls -A "$work/open" "$work/closed" | grep -v :)" ] ||
  fail "viewer left files: $(ls -A "$work/open" "$work/closed")"

# The study's earlier outputs stay as they were when its folder is closed.
cp "$work/coarse.toml" "$work/open/coarse.toml"
chmod 755 "$work/study"
sum=$(cat "$work"/study/* | md5sum)
if as_nobody "$study" "$work/open/coarse.toml" -o "$work/study" \
  >/dev/null 2>"$work/err"; then
  fail "study wrote into a folder it may not write"
fi
grep -q "Permission denied" "$work/err" || fail "study said $(cat "$work/err")"
[ "$(cat "$work"/study/* | md5sum)" = "$sum" ] || fail "study changed files"
echo "cad_outputs: passed"
