#!/bin/sh
# Renders a manual page as man does, for the default device and a terminal,
# and fails on any warning groff gives (an unknown macro, a line it cannot
# break, a bad escape).
set -eu
page=$1
command -v groff >/dev/null || { echo "groff is missing (Debian: groff-base)" >&2; exit 1; }
for device in ps utf8; do
  if ! warnings=$(groff -man -ww -z -T"$device" "$page" 2>&1) || [ -n "$warnings" ]; then
    echo "$page (-T$device):" >&2
    echo "$warnings" >&2
    exit 1
  fi
done
echo "$page renders without warnings"
