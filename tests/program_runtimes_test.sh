#!/usr/bin/env bash
# Which libraries each program loads: the dialog never Open CASCADE; the
# viewer and the study, when built with STEP, the one shared C++ runtime
# that Open CASCADE uses and no copy of their own; nobody any library of
# visualisation, Tcl/Tk or X11.
#   program_runtimes_test.sh DIALOG VIEW STUDY STEP(ON|OFF)
set -euo pipefail
dialog=$1 view=$2 study=$3 step=$4
failed=0
fail() { echo "program_runtimes: $*" >&2; failed=1; }

for program in "$dialog" "$view" "$study"; do
  libraries=$(ldd "$program")
  if grep -Eq 'libTKV3d|libTKService|libTKOpenGl|libX11|libtcl|libtk|libGL' \
    <<<"$libraries"; then
    fail "$(basename "$program") loads a library of visualisation, Tcl/Tk or X11"
  fi
done
grep -q libTK <<<"$(ldd "$dialog")" && fail "the dialog loads Open CASCADE"
nm -C "$dialog" | grep -q 'Standard_Failure' &&
  fail "the dialog holds Open CASCADE's code"
if [ "$step" = ON ]; then
  for program in "$view" "$study"; do
    name=$(basename "$program")
    grep -q 'libstdc++.so' <<<"$(ldd "$program")" ||
      fail "$name does not share the C++ runtime of Open CASCADE"
    nm -C "$program" | grep -Eq ' [TW] std::locale::locale\(\)$' &&
      fail "$name holds a C++ runtime of its own beside Open CASCADE's"
    grep -q libTKSTEP <<<"$(ldd "$program")" || fail "$name has no STEP"
  done
fi
[ $failed -eq 0 ] && echo "program_runtimes: passed"
exit $failed
