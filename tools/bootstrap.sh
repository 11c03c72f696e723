#!/usr/bin/env bash
# From a fresh clone on Debian 12 with nothing but git:
#   tools/bootstrap.sh run [FILE...]   install what the programs need, build
#                                      them (and the Python module where
#                                      pybind11-dev and python3-dev are
#                                      installed) and start build/ringfocus
#   tools/bootstrap.sh test            install what the tests need, build and
#                                      run every test
#   tools/bootstrap.sh install SET     only install what SET (run, test or ci)
#                                      needs
# With --dry-run first, it prints what it would install and run, and changes
# nothing. It installs with apt-get, as root or through sudo, and names each
# Debian package before it installs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# Each set: lines of "package  what it is for". A set includes the ones
# before it.
packages() {
  cat <<'EOF'
cmake           configures the build (3.25 or later)
g++             compiles the programs
make            runs the build
libtomlplusplus-dev  reads ringfocus-study's study files (header-only)
libocct-data-exchange-dev  writes STEP (Open CASCADE's STEP translator)
libocct-modeling-algorithms-dev  builds the reflectors' solids of revolution
libocct-modeling-data-dev  the solids' geometry and topology
libocct-foundation-dev  Open CASCADE's kernel and mathematics
libocct-visualization-dev  named by Open CASCADE's CMake targets (not linked)
libocct-ocaf-dev  named by Open CASCADE's CMake targets (not linked)
libtbb-dev      named by Open CASCADE's CMake targets (libtbb.so)
EOF
  [ "$1" = run ] && return
  cat <<'EOF'
libgtest-dev    the unit and session tests
python3         the terminal tests and the include check
util-linux      setpriv, for the read-only file tests
groff-base      renders the manual pages in their test
chromium        opens the viewer's page in its browser test
fonts-liberation the font the browser tests measure the figures' labels in
pybind11-dev    builds the Python module
python3-dev     the Python module's headers
python3-numpy   the Python module's arrays
python3-pytest  the Python module's tests
python3-ezdxf   reads the DXF profiles back in their test
python3-pandas  takes a study's rows in its test
EOF
  [ "$1" = test ] && return
  cat <<'EOF'
libbenchmark-dev  the benchmarks
clang           the fuzzer
libclang-rt-dev the fuzzer's runtime
time            measures the heavy session's memory
clang-format    the formatting check
file            the Debian package's dependencies
dpkg-dev        the Debian package's dependencies
lintian         checks the Debian package
man-db          reads the installed manual page
EOF
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q ' installed$'
}

# Installs what SET lacks; with dry_run=true only says what that would be.
install_set() {
  local set=$1 missing=() package purpose
  while read -r package purpose; do
    installed "$package" || missing+=("$package")
  done < <(packages "$set")
  if [ ${#missing[@]} -eq 0 ]; then
    echo "bootstrap: every Debian package the $set set needs is installed"
    return
  fi
  local as=(env DEBIAN_FRONTEND=noninteractive) how="as root"
  if [ "$(id -u)" != 0 ]; then
    if command -v sudo >/dev/null; then
      as=(sudo "${as[@]}")
      how="through sudo"
    else
      echo "bootstrap: these Debian packages are missing: ${missing[*]}" >&2
      echo "bootstrap: run this as root, or install sudo" >&2
      exit 1
    fi
  fi
  if $dry_run; then
    echo "bootstrap: would install, $how, with apt-get:"
  else
    echo "bootstrap: installing, $how, with apt-get:"
  fi
  while read -r package purpose; do
    if [[ " ${missing[*]} " == *" $package "* ]]; then
      printf '  %-16s %s\n' "$package" "$purpose"
    fi
  done < <(packages "$set")
  $dry_run && return
  "${as[@]}" apt-get update </dev/null
  "${as[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
}

# Runs a step from the source folder (cmake finds its presets there); in a
# dry run only prints it.
step() {
  echo "bootstrap: $*"
  $dry_run || (cd "$root" && "$@")
}

dry_run=false
if [ "${1:-}" = --dry-run ]; then
  dry_run=true
  shift
fi
jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
run)
  shift
  install_set run
  # The Python module too, where what building it needs is installed (the
  # test set installs it), so that the README's Python section works.
  module=false why="it needs pybind11-dev and python3-dev"
  if installed pybind11-dev && installed python3-dev; then module=true; fi
  # A build/ configured already (by the test command, say) is built as it
  # is: configuring it again as "programs" would switch its tests and its
  # Python module off for the test command and the package that follow.
  if [ -f "$root/build/CMakeCache.txt" ]; then
    targets=(ringfocus ringfocus-view ringfocus-study)
    if grep -q '^RINGFOCUS_PYTHON:BOOL=ON' "$root/build/CMakeCache.txt"; then
      targets+=(ringfocus_python)
    else
      module=false why="build/ is configured without it"
    fi
    echo "bootstrap: build/ is configured; building the programs in it"
    step cmake --build "$root/build" --parallel "$jobs" --target "${targets[@]}"
  elif $module; then
    step cmake --preset programs -DRINGFOCUS_PYTHON=ON
    step cmake --build --preset programs --parallel "$jobs"
  else
    step cmake --preset programs
    step cmake --build --preset programs --parallel "$jobs"
  fi
  if $module; then
    echo "bootstrap: the Python module is build/python/ringfocus*.so"
  else
    echo "bootstrap: no Python module: $why;" \
      "tools/bootstrap.sh test installs what it needs and builds it"
  fi
  echo "bootstrap: $root/build/ringfocus $*"
  $dry_run || exec "$root/build/ringfocus" "$@"
  ;;
test)
  [ $# -eq 1 ] || usage
  install_set test
  step cmake --preset default
  step cmake --build --preset default --parallel "$jobs"
  step ctest --preset default
  ;;
install)
  [ $# -eq 2 ] || usage
  case "$2" in run | test | ci) install_set "$2" ;; *) usage ;; esac
  ;;
*)
  usage
  ;;
esac
