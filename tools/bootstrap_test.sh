#!/usr/bin/env bash
# Runs tools/bootstrap.sh against stubs of apt-get, dpkg-query, id and sudo
# on a PATH that holds nothing else but a few plain tools, so that no case
# installs or builds anything: each case says which packages are installed,
# who runs it and whether sudo exists, and checks what the script prints
# and which apt-get calls it makes.
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The script runs from a clone of its own, so that what it does does not
# depend on whether this source tree has a build/ yet.
mkdir -p "$work/clone/tools"
cp "$source_dir/tools/bootstrap.sh" "$work/clone/tools/"
script="$work/clone/tools/bootstrap.sh"

mkdir "$work/tools" "$work/stubs" "$work/sudo"
for tool in env dirname sed cat grep nproc pwd mkdir; do
  ln -s "$(command -v "$tool")" "$work/tools/$tool"
done
# cmake and ctest log their arguments; configuring leaves a cache behind.
cat >"$work/stubs/cmake" <<'EOF'
#!/bin/sh
echo "cmake $*" >>"$STUB_LOG"
if [ "$1" = --preset ]; then
  mkdir -p build && echo "preset $2" >build/CMakeCache.txt
fi
EOF
cat >"$work/stubs/ctest" <<'EOF'
#!/bin/sh
echo "ctest $*" >>"$STUB_LOG"
EOF
cat >"$work/stubs/dpkg-query" <<'EOF'
#!/bin/sh
for package in $STUB_INSTALLED; do
  [ "$package" = "$3" ] && { echo "install ok installed"; exit 0; }
done
echo "dpkg-query: no packages found matching $3" >&2
exit 1
EOF
cat >"$work/stubs/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >>"$STUB_LOG"
echo "(apt-get $1 ran)"
EOF
cat >"$work/stubs/id" <<'EOF'
#!/bin/sh
echo "$STUB_UID"
EOF
cat >"$work/sudo/sudo" <<'EOF'
#!/bin/sh
echo "sudo $1" >>"$STUB_LOG"
exec "$@"
EOF
chmod +x "$work"/stubs/* "$work/sudo/sudo"

run_set="cmake g++ make libtomlplusplus-dev libocct-data-exchange-dev libocct-modeling-algorithms-dev libocct-modeling-data-dev libocct-foundation-dev libocct-visualization-dev libocct-ocaf-dev libtbb-dev"
test_set="$run_set libgtest-dev python3 util-linux groff-base chromium fonts-liberation pybind11-dev python3-dev python3-numpy python3-pytest python3-ezdxf python3-pandas"
ci_set="$test_set libbenchmark-dev clang libclang-rt-dev time clang-format file dpkg-dev lintian man-db"

failures=0
output="" log=""
# bootstrap INSTALLED UID SUDO ARGS...: runs the script; SUDO is yes or no.
bootstrap() {
  local installed=$1 uid=$2 sudo=$3
  shift 3
  local path="$work/stubs:$work/tools"
  [ "$sudo" = yes ] && path="$work/sudo:$path"
  : >"$work/log"
  output=$(STUB_INSTALLED="$installed" STUB_UID="$uid" STUB_LOG="$work/log" \
    PATH="$path" "$BASH" "$script" "$@" 2>&1)
  status=$?
  log=$(cat "$work/log")
}
fail() {
  echo "FAILED: $case_name: $*"
  echo "$output" | sed 's/^/    /'
  failures=$((failures + 1))
}
expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, not $1"; }
expect_output() { grep -qF -- "$1" <<<"$output" || fail "no \"$1\" in the output"; }
expect_no_output() { ! grep -qF -- "$1" <<<"$output" || fail "\"$1\" in the output"; }
expect_log() { [ "$log" = "$1" ] || fail "apt-get calls were \"$log\", not \"$1\""; }
# A package is named on a line of its own, with what it is for.
expect_named() { for p in $1; do expect_output "  $p "; done; }
expect_not_named() { for p in $1; do expect_no_output "  $p "; done; }

case_name="dry run of the tests on a bare machine, as root"
bootstrap "" 0 no --dry-run test
expect_status 0
expect_output "would install, as root, with apt-get:"
expect_named "$test_set"
expect_not_named "libbenchmark-dev clang-format dpkg-dev"
expect_output "bootstrap: cmake --preset default"
expect_output "bootstrap: ctest --preset default"
expect_log ""

case_name="dry run of the program builds without the test packages"
bootstrap "" 0 no --dry-run run
expect_status 0
expect_named "$run_set"
expect_not_named "libgtest-dev python3 groff-base chromium"
expect_output "bootstrap: cmake --preset programs"
expect_no_output "RINGFOCUS_PYTHON"
expect_output "no Python module: it needs pybind11-dev and python3-dev"
expect_output "/build/ringfocus"
expect_no_output "ctest"
expect_log ""

case_name="the run builds the Python module where its build needs are met"
bootstrap "$run_set pybind11-dev python3-dev" 0 no --dry-run run
expect_status 0
expect_output "bootstrap: cmake --preset programs -DRINGFOCUS_PYTHON=ON"
expect_output "the Python module is build/python/"
expect_no_output "no Python module"
expect_log ""

case_name="dry run with everything installed names nothing"
bootstrap "$ci_set" 0 no --dry-run test
expect_status 0
expect_output "every Debian package the test set needs is installed"
expect_no_output "would install"
expect_log ""

case_name="dry run as a user with sudo"
bootstrap "$run_set" 1000 yes --dry-run test
expect_status 0
expect_output "would install, through sudo, with apt-get:"
expect_named "libgtest-dev python3 groff-base chromium"
expect_not_named "$run_set"
expect_log ""

case_name="a user without sudo is told how to go on, nothing is run"
bootstrap "" 1000 no install test
expect_status 1
expect_output "run this as root, or install sudo"
expect_log ""

case_name="as root: the lists are updated, then only the missing are installed"
bootstrap "$run_set python3 util-linux" 0 no install test
expect_status 0
expect_log "apt-get update [DEBIAN_FRONTEND=noninteractive]
apt-get install -y --no-install-recommends libgtest-dev groff-base chromium fonts-liberation pybind11-dev python3-dev python3-numpy python3-pytest python3-ezdxf python3-pandas [DEBIAN_FRONTEND=noninteractive]"
# Each package is named before apt-get installs it.
named_line=$(grep -n '  chromium ' <<<"$output" | cut -d: -f1)
install_line=$(grep -n '(apt-get install ran)' <<<"$output" | cut -d: -f1)
[ -n "$named_line" ] && [ -n "$install_line" ] && [ "$named_line" -lt "$install_line" ] ||
  fail "chromium is not named before apt-get install runs"

case_name="as a user: apt-get runs through sudo"
bootstrap "$test_set" 1000 yes install ci
expect_status 0
expect_named "libbenchmark-dev file dpkg-dev lintian man-db"
expect_log "sudo env
apt-get update [DEBIAN_FRONTEND=noninteractive]
sudo env
apt-get install -y --no-install-recommends libbenchmark-dev clang libclang-rt-dev time clang-format file dpkg-dev lintian man-db [DEBIAN_FRONTEND=noninteractive]"

case_name="an unknown command or set shows the usage"
for args in "" "build" "install" "install everything" "test extra"; do
  bootstrap "" 0 no $args
  expect_status 2
  expect_output "tools/bootstrap.sh run"
done

# The README's two commands in either order in one clone: the run command
# reuses a configured build/ as it is, and the test preset sets again every
# cache variable the programs preset changes, so the tests and the module
# are built whichever came first.
mkdir -p "$work/clone/build"
cat >"$work/clone/build/ringfocus" <<'EOF'
#!/bin/sh
echo "ringfocus $*" >>"$STUB_LOG"
EOF
chmod +x "$work/clone/build/ringfocus"
case_name="run then test in one clone"
bootstrap "$test_set" 0 no run
expect_status 0
expect_log "cmake --preset programs -DRINGFOCUS_PYTHON=ON
cmake --build --preset programs --parallel $(nproc)
ringfocus "
bootstrap "$test_set" 0 no test
expect_status 0
expect_log "cmake --preset default
cmake --build --preset default --parallel $(nproc)
ctest --preset default"

case_name="test then run in one clone"
bootstrap "$test_set" 0 no run a.txt
expect_status 0
expect_output "build/ is configured; building the programs in it"
expect_output "no Python module: build/ is configured without it"
expect_log "cmake --build $work/clone/build --parallel $(nproc) --target ringfocus ringfocus-view ringfocus-study
ringfocus a.txt"

case_name="a configured build with the module builds it too"
echo "RINGFOCUS_PYTHON:BOOL=ON" >"$work/clone/build/CMakeCache.txt"
bootstrap "$test_set" 0 no run
expect_status 0
expect_output "the Python module is build/python/"
expect_log "cmake --build $work/clone/build --parallel $(nproc) --target ringfocus ringfocus-view ringfocus-study ringfocus_python
ringfocus "

case_name="the test preset undoes what the programs preset switches off"
output=$(python3 - "$source_dir/CMakePresets.json" <<'EOF'
import json, sys
presets = {p["name"]: p.get("cacheVariables", {})
           for p in json.load(open(sys.argv[1]))["configurePresets"]}
programs, default = presets["programs"], presets["default"]
for name in sorted(programs):
    if name not in default:
        print(f"{name} is set by programs, not by default")
for name in ("RINGFOCUS_TESTS", "RINGFOCUS_PYTHON"):
    if default.get(name) != "ON":
        print(f"default does not set {name} ON")
EOF
)
[ -z "$output" ] || fail "presets disagree"

if [ $failures -eq 0 ]; then
  echo "bootstrap: every case passed"
else
  echo "bootstrap: $failures checks failed"
  exit 1
fi
