#!/usr/bin/env bash
# Installs the build into an empty prefix and checks what a user finds there:
# the programs run from bin/ and print the project version, the manual pages
# read, the documents and every example answers file with its report are in
# share/doc/ringfocus/.
#   install_test.sh BUILD_DIR VERSION PROGRAM...
set -uo pipefail
build=$1
version=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for program in "$@"; do
  "$prefix/bin/$program" --version | head -n 1 | grep -qF " $version" ||
    fail "bin/$program --version does not print version $version"
  page="$prefix/share/man/man1/$program.1.gz"
  if [ -f "$page" ]; then
    warnings=$(gzip -dc "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
  else
    fail "no manual page share/man/man1/$program.1.gz"
  fi
done
# Each page once, compressed, and nothing else.
pages=$(cd "$prefix/share/man/man1" && ls | sort | tr '\n' ' ')
expected=$(for program in "$@"; do echo "$program.1.gz"; done | sort | tr '\n' ' ')
[ "$pages" = "$expected" ] || fail "share/man/man1 holds \"$pages\", not \"$expected\""
[ "$(cd "$prefix/bin" && ls | sort | tr '\n' ' ')" = "$(printf '%s\n' "$@" | sort | tr '\n' ' ')" ] ||
  fail "bin/ holds $(ls "$prefix/bin"), not the programs $*"
docs="$prefix/share/doc/ringfocus"
for file in README.md docs/files.md docs/viewer-data.md docs/architecture.md copyright \
  changelog.Debian.gz; do
  [ -f "$docs/$file" ] || fail "no share/doc/ringfocus/$file"
done
# Every link and picture of an installed document resolves in the install.
while IFS= read -r document; do
  while IFS= read -r target; do
    case $target in *://* | '#'*) continue ;; esac
    [ -e "$(dirname "$document")/${target%%#*}" ] ||
      fail "${document#"$docs"/} links $target, which is not installed"
  done < <(grep -o '\](\([^)]*\))' "$document" | sed 's/^](\(.*\))$/\1/')
done < <(find "$docs" -name '*.md')
for answers in typical wide-feed sweep; do
  [ -f "$docs/examples/$answers.txt" ] && [ -f "$docs/examples/$answers-report.txt" ] ||
    fail "no example $answers with its report in share/doc/ringfocus/examples/"
done
# The installed example runs with the installed program.
run=$(mktemp -d -p "$prefix")
(cd "$run" && "$prefix/bin/ringfocus" <"$docs/examples/typical.txt" >/dev/null) &&
  cmp -s "$run/typical-report.txt" "$docs/examples/typical-report.txt" ||
  fail "the installed typical example does not give its installed report"

if [ $failures -eq 0 ]; then
  echo "install: $(cd "$prefix" && find . -type f | wc -l) files, every check passed"
else
  exit 1
fi
