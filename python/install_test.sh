#!/usr/bin/env bash
# Installs the build into a temporary prefix and imports the module from
# there, as a user would through PYTHONPATH; then into the prefix /usr under
# DESTDIR, where it must land in Debian's dist-packages.
#   install_test.sh BUILD_DIR PYTHON VERSION      (VERSION as 3.11)
# RINGFOCUS_PYTHON_PRELOAD, when set, is preloaded into the interpreter
# alone (a sanitizer's runtime, for an instrumented module).
set -uo pipefail
build=$1
python=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
site="$work/prefix/lib/python$version/site-packages"
ls "$site"/ringfocus.*.so >/dev/null 2>&1 || fail "no module in lib/python$version/site-packages"
# From another folder, so that nothing but PYTHONPATH finds it.
found=$(cd "$work" && LD_PRELOAD="${RINGFOCUS_PYTHON_PRELOAD:-}" PYTHONPATH="$site" "$python" -c '
import ringfocus
design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
print(ringfocus.__file__, f"{design.axis_offset:.5f}")') || fail "the installed module does not import"
case $found in
  "$site"/ringfocus.*.so\ 0.27168) ;;
  *) fail "imported \"$found\", not the installed module with axis offset 0.27168" ;;
esac

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install --prefix /usr failed"
ls "$work/root/usr/lib/python3/dist-packages"/ringfocus.*.so >/dev/null 2>&1 ||
  fail "no module in /usr/lib/python3/dist-packages"
[ ! -e "$work/root/usr/lib/python$version" ] || fail "/usr got lib/python$version too"

[ "$failures" -eq 0 ] && echo "the module installs and imports from its prefix"
exit $((failures > 0))
