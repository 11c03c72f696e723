#!/usr/bin/env bash
# Builds the Debian package from build/ and checks it with lintian (an error
# fails), installs it with apt-get, runs the installed program on an answers
# file and reads its installed manual page, then removes the package and
# checks that none of its files is left.
# Needs root, a configured and built build/ (cmake --preset default), and
# Debian's file, dpkg-dev, lintian and man-db. Not a test of the suite: it
# changes the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export DEBIAN_FRONTEND=noninteractive

# A package left by an earlier run would hide what this one installs.
if dpkg-query -W -f='${Status}' ringfocus 2>/dev/null | grep -q ' installed$'; then
  apt-get purge -y ringfocus
fi

rm -f build/ringfocus_*.deb
cpack --preset default
deb=$(ls build/ringfocus_*.deb)
echo "== $deb"
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"

version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "ringfocus_${version}_$(dpkg --print-architecture).deb" ] || {
  echo "check_package: $deb is not named ringfocus_<version>_<arch>.deb" >&2
  exit 1
}
# Warnings are shown; an error stops here. (Its note that it should not run
# as root is no tag.)
echo "== lintian $deb"
lintian --fail-on error "$deb" || {
  echo "check_package: lintian reports an error in $deb" >&2
  exit 1
}
apt-get install -y "./$deb"
dpkg -L ringfocus | sort >build/package-files.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program prints the upstream version, without the Debian revision.
[ "$(/usr/bin/ringfocus --version)" = "ringfocus ${version%-*}" ] || {
  echo "check_package: the installed program is not version ${version%-*}" >&2
  exit 1
}
# The installed examples give the installed program's report, byte for byte.
(cd "$work" && /usr/bin/ringfocus </usr/share/doc/ringfocus/examples/typical.txt >console.txt)
cmp "$work/typical-report.txt" examples/typical-report.txt
grep -q 'Stop - Program terminated.' "$work/console.txt"
man ringfocus >"$work/man.txt"
grep -q 'RINGFOCUS_THREADS' "$work/man.txt"
if [ -x /usr/bin/ringfocus-view ]; then
  /usr/bin/ringfocus-view --version
  (cd "$work" && /usr/bin/ringfocus-view typical-report.txt)
  grep -q '<svg' "$work/typical-report.html"
  man ringfocus-view >/dev/null
fi
echo "installed ringfocus $version runs and its manual page reads"

apt-get purge -y ringfocus
left=0
while read -r path; do
  # Folders such as /usr/bin stay, owned by other packages.
  if [ -e "$path" ] && ! dpkg -S "$path" >/dev/null 2>&1; then
    echo "check_package: left behind: $path" >&2
    left=1
  fi
done <build/package-files.txt
[ $left -eq 0 ] || exit 1
echo "removed: none of the package's $(wc -l <build/package-files.txt) paths is left"
