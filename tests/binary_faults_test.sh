#!/usr/bin/env bash
# Fatal faults as a user meets them: the real program on real files. Each
# case checks the message, the exit status and that every file holds every
# line written before the fault; the kill cases, what a killed program
# leaves at a prompt and in the middle of a long table.
# Usage: binary_faults_test.sh <path to ringfocus>
set -u
# A program that ends early closes its input: a later write to it must fail
# (and be judged by the checks that follow), not kill this script.
trap '' PIPE
work=$(mktemp -d)
chmod 755 "$work"
# A copy in the work folder, so that the unprivileged user can run it
# wherever the build tree lives.
mkdir "$work/bin"
cp "$1" "$work/bin/ringfocus"
chmod 755 "$work/bin" "$work/bin/ringfocus"
program=$work/bin/ringfocus
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  exec 3>&- 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
failures=0
cases=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Each case in a folder of its own that nobody (uid 65534) may write to.
begin() {
  case_name=$1
  cases=$((cases + 1))
  cd "$work" && mkdir "case$cases" && chmod 777 "case$cases" && cd "case$cases" || exit 1
}

# check_stderr <first line>: the fault line exactly as scripts read it;
# after a fault of an answer, a line naming where the script stood, and
# after a failed write, none.
check_stderr() {
  local message=$1 place
  [ "$(head -n 1 err.txt)" = "$message" ] || fail "$case_name: stderr was '$(cat err.txt)', expected '$message'"
  place=$(tail -n +2 err.txt)
  case $message in
    "ringfocus: write failure"*)
      [ -z "$place" ] || fail "$case_name: a place after a write failure: '$place'" ;;
    *)
      case $place in
        'ringfocus: input line '*', answering "'*'"' | 'ringfocus: after input line '*', answering "'*'"') ;;
        *) fail "$case_name: no place of the answers after the fault: '$place'" ;;
      esac ;;
  esac
}

# run <status> <stderr line or ""> <answers> [wrapper...]: the program on
# the answers (printf escapes), stdin a file, arguments none.
run() {
  local status=$1 message=$2 answers=$3
  shift 3
  printf "$answers" >in.txt
  "$@" "$program" <in.txt >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$status" ] || fail "$case_name: exit status $got, expected $status"
  [ -z "$message" ] || check_stderr "$message"
}

unprivileged() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }

# Permission cases need a user whom permissions stop: nobody when root.
can_drop=yes
if [ "$(id -u)" -ne 0 ]; then
  unprivileged() { "$@"; }
elif ! unprivileged test -x "$program" 2>/dev/null; then
  can_drop=no
  echo "SKIP: permission cases: uid 65534 cannot run $program"
fi

# The design of the typical run up to its dimension block.
design='r.txt\n8\n20\n3\n0.6\n'
# Machining, the four exports, the feed and the sweep declined; then the end.
declined_all='n\nn\nn\nn\nn\nn\nn\n'
declined="${declined_all}0\n0\n"

# What a complete run writes: the faulted runs' reports must be exactly its
# first lines, up to the dimension block's last one.
begin "reference run"
run 0 "" "$design$declined"
reference=$work/reference.txt
cp r.txt "$reference"
block_lines=$(grep -n -m1 '^ Eccentricity:' "$reference" | cut -d: -f1)
[ -n "$block_lines" ] || fail "reference run: no dimension block in the report"

# expect_block <file>: the file holds the header and dimension block, all of
# them and nothing more.
expect_block() {
  head -n "${block_lines:-0}" "$reference" | cmp -s - "$1" ||
    fail "$case_name: $1 does not hold exactly the lines written before the fault"
}

# A session fed through a FIFO, so that the test can act while the program
# waits at a prompt with its input still open.
start_fifo() {
  mkfifo in.fifo
  "$program" <in.fifo >out.txt 2>err.txt &
  pid=$!
  exec 3>in.fifo
}

# wait_for <prompt> <n>: until the display ends with the n-th such prompt
# (at most 30 s).
wait_for() {
  local seen=0
  for _ in $(seq 600); do
    seen=$(grep -oF -- "$1" out.txt | wc -l)
    [ "$seen" -ge "$2" ] && [ "$(tail -c ${#1} out.txt)" = "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "$case_name: prompt '$1' number $2 never came"
  return 1
}

# finish_fifo <status> <stderr line>: closes the input and checks the end.
finish_fifo() {
  exec 3>&-
  wait "$pid"
  local got=$?
  pid=
  [ "$got" -eq "$1" ] || fail "$case_name: exit status $got, expected $1"
  check_stderr "$2"
}

begin "immediate end"
run 0 "" 'r.txt\n0\n'
grep -qF 'Stop - Program terminated.' out.txt || fail "$case_name: no end line"
[ -f r.txt ] && [ ! -s r.txt ] || fail "$case_name: r.txt should exist and be empty"

begin "old report kept when nothing is written"
printf 'keep\r\n' >r.txt
run 0 "" 'r.txt\n0\n'
[ "$(cat r.txt)" = "$(printf 'keep\r')" ] || fail "$case_name: content changed"

begin "second run replaces a longer report"
run 0 "" "${design}y\n0 3 0.1\nn\nn\nn\nn\nn\nn\n0\n0\n"
run 0 "" 'r.txt\n10\n40\n4\n-60\nn\nn\nn\nn\nn\nn\nn\n0\n0\n'
mv r.txt replaced.txt
run 0 "" 'r.txt\n10\n40\n4\n-60\nn\nn\nn\nn\nn\nn\nn\n0\n0\n'
cmp -s r.txt replaced.txt || fail "$case_name: the report is not what a first run writes"

begin "syntax error"
run 1 "ringfocus: list-directed I/O syntax error" 'r.txt\nabc\n'

# Answers no later number can use end a scripted run at the bad value.
begin "zero diameter"
run 1 "ringfocus: Diameter must be positive" 'r.txt\n8\n0\n3\n0.6\n'
[ -f r.txt ] && [ ! -s r.txt ] || fail "$case_name: r.txt should exist and be empty"

begin "zero beamwidth"
run 1 "ringfocus: Beamwidth must be between 0 and 360" "${design}n\nn\nn\nn\nn\ny\n0 10\n60 10\n"

begin "zero frequency"
run 1 "ringfocus: Frequency must be positive" "${design}n\nn\nn\nn\nn\ny\n60 10\nn\ny\n0\n10\n"

begin "a 120-character name"
long_name=$(printf 'n%.0s' $(seq 116)).txt
run 0 "" "$long_name\n8\n20\n3\n0.6\n$declined"
[ -s "$long_name" ] || fail "$case_name: $long_name was not written"
[ "$(ls | grep -c '^nnn')" -eq 1 ] || fail "$case_name: files $(ls)"

begin "a name beyond the path limit"
run 1 "" "$(printf 'p%.0s' $(seq 5000))\n0\n"
grep -q '^ringfocus: file name specification error: ppp' err.txt || fail "$case_name: stderr was '$(head -c 80 err.txt)'"

begin "report in a missing folder"
run 1 "ringfocus: file not found: missing/r.txt" 'missing/r.txt\n0\n'

begin "report on a full disk"
run 1 "" "/dev/full\n8\n20\n3\n0.6\n"
grep -qE '^ringfocus: write failure.*: /dev/full$' err.txt || fail "$case_name: stderr was '$(cat err.txt)'"

begin "export on a full disk"
run 1 "" "${design}n\ny\n/dev/full\n0 3 4\n"
grep -qE '^ringfocus: write failure.*: /dev/full$' err.txt || fail "$case_name: stderr was '$(cat err.txt)'"
expect_block r.txt

begin "export in a missing folder"
run 1 "ringfocus: file not found: missing/e.txt" "${design}n\ny\nmissing/e.txt\n0 3 4\n"
expect_block r.txt

begin "export named as the open report"
run 1 "ringfocus: file already open: r.txt" "${design}n\ny\nr.txt\n0 3 4\n"
expect_block r.txt

# Too many open files: the limit is lowered while the program waits for the
# file's name (its libraries need descriptors of their own at start-up).
# A sanitized build is left out: its runtime needs descriptors to check
# types and reports false faults without them.
if grep -q __asan_init "$program"; then
  echo "SKIP: too many open files: $program is built with sanitizers"
else
  begin "too many open files for the report"
  start_fifo
  wait_for "Enter output file " 1 && prlimit --pid "$pid" --nofile=3:3
  printf 'r.txt\n0\n' >&3
  finish_fifo 1 "ringfocus: too many open files: r.txt"
  [ -e r.txt ] && fail "$case_name: r.txt was created"

  begin "too many open files for an export"
  start_fifo
  printf "${design}n\ny\n" >&3
  wait_for "Enter output file " 2 && prlimit --pid "$pid" --nofile=4:4
  printf 'e.txt\n0 3 4\n' >&3
  finish_fifo 1 "ringfocus: too many open files: e.txt"
  expect_block r.txt
fi

# The end of the input in the middle of each kind of answer, with and
# without a line end on the last line typed.
eof_case() {
  begin "end of input $1"
  run 1 "ringfocus: end-of-file during read" "$design$2"
  expect_block r.txt
}
eof_case "at a yes/no answer" ''
eof_case "inside a yes/no line" 'y'
eof_case "at a list of numbers" 'y\n'
eof_case "inside a list of numbers" 'y\n0 3'
eof_case "at a continuation line of a list" 'y\n0 3\n\n  \n'
eof_case "at a file name" 'n\ny\n'
eof_case "inside a file name line" 'n\ny\ne1'
begin "end of input at a single number"
run 1 "ringfocus: end-of-file during read" "$design$declined_all"
cmp -s r.txt "$reference" || fail "$case_name: r.txt does not hold every line written"

if [ "$can_drop" = yes ]; then
  # A read-only report is refused when it is opened, before the first
  # question, even when that question would end the run; the file keeps its
  # content. Root may write anything, so run as nobody.
  begin "read-only report"
  printf 'earlier\r\n' >r.txt
  chmod 444 r.txt
  run 1 "ringfocus: write to READONLY file: r.txt" 'r.txt\n0\n' unprivileged
  [ "$(cat r.txt)" = "$(printf 'earlier\r')" ] || fail "$case_name: content changed"
  grep -qF 'Enter main reflector focal length' out.txt && fail "$case_name: refused too late"

  begin "read-only export"
  printf 'earlier export\r\n' >e.txt
  chmod 444 e.txt
  run 1 "ringfocus: write to READONLY file: e.txt" "${design}n\ny\ne.txt\n0 3 4\n" unprivileged
  [ "$(cat e.txt)" = "$(printf 'earlier export\r')" ] || fail "$case_name: export changed"
  grep -qF 'Enter diameter  start,stop,#' out.txt && fail "$case_name: refused too late"
  expect_block r.txt

  begin "report in a folder nobody may write"
  mkdir locked && chmod 555 locked
  run 1 "ringfocus: access not allowed: locked/r.txt" 'locked/r.txt\n0\n' unprivileged
  grep -qF 'Enter main reflector focal length' out.txt && fail "$case_name: refused too late"

  begin "report that may be neither written nor read"
  printf 'secret\r\n' >r.txt
  chmod 000 r.txt
  run 1 "ringfocus: access not allowed: r.txt" 'r.txt\n0\n' unprivileged
fi

# Killed at a prompt deep in a long session: the report holds every line
# written before that prompt. The answers go through a FIFO, so the program
# waits at the prompt with the input still open.
begin "killed at a prompt"
long="${design}y\n0 2.997 0.003\nn\nn\nn\nn\ny\n60 10\ny\n0 20 0.01\nn\ny\n10\n4\n0 20 0.01\ny\n"
run 0 "" "${long}y\n10\n4\n0 1 0.5\nn\nn\nn\nn\n0\n0\n"  # the whole session
mv r.txt whole.txt
start_fifo
printf "$long" >&3
wait_for "Find pattern? " 2
kill -9 "$pid"
wait "$pid" 2>/dev/null
got=$?
pid=
exec 3>&-
[ "$got" -eq 137 ] || fail "$case_name: exit status $got, expected 137 (SIGKILL)"
size=$(stat -c %s r.txt)
[ "$size" -gt 0 ] && [ "$size" -lt "$(stat -c %s whole.txt)" ] ||
  fail "$case_name: report of $size bytes, expected part of $(stat -c %s whole.txt)"
head -c "$size" whole.txt | cmp -s - r.txt || fail "$case_name: report differs from the whole session's"
[ "$(tail -c 2 r.txt | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$case_name: report ends inside a line"
# Its last line is the last one the console showed before the prompt (the
# console leaves out the placement character).
shown=$(tail -n 2 out.txt | head -n 1)
last=$(tail -n 1 r.txt | tr -d '\r')
[ "${last:1}" = "$shown" ] || fail "$case_name: report ends with '$last', console showed '$shown'"
rows=$(grep -c '^ *[0-9.-]* *[0-9.-]*.$' r.txt)
[ "$rows" -gt 4000 ] || fail "$case_name: only $rows table rows in the report"

# Killed in the middle of a million-row table: each file is a byte prefix
# of the whole run's, holds at least every line written before the last
# prompt, and has kept up with the table to within 64 KiB.
begin "killed in the middle of a million-row table"
million="${design}n\nn\nn\nn\nn\ny\n60 10\nn\ny\n10\n4\n0 19.9999 0.00002\ny\n"
run 0 "" "${million}n\nn\nn\n0\n0\n"  # the whole session
mv r.txt whole.txt
mv out.txt whole-console.txt
# What the report holds at the last prompt: up to the directivity block.
before=$(grep -b -m1 'Directivity:' whole.txt | cut -d: -f1)
before=$((before + $(grep -m1 'Directivity:' whole.txt | wc -c)))
# Two workers: threads at work, and a table slow enough to be caught.
RINGFOCUS_THREADS=2 start_fifo
printf "$million" >&3
shown=0
for _ in $(seq 3000); do
  shown=$(stat -c %s out.txt)
  [ "$shown" -ge 4000000 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
kill -9 "$pid"
wait "$pid" 2>/dev/null
got=$?
pid=
exec 3>&-
[ "$got" -eq 137 ] || fail "$case_name: exit status $got, expected 137 (SIGKILL)"
[ "$shown" -ge 4000000 ] || fail "$case_name: the console showed only $shown bytes"
size=$(stat -c %s r.txt)
head -c "$size" whole.txt | cmp -s - r.txt || fail "$case_name: report is not a prefix of the whole run's"
head -c "$(stat -c %s out.txt)" whole-console.txt | cmp -s - out.txt ||
  fail "$case_name: display is not a prefix of the whole run's"
[ "$size" -ge "$before" ] || fail "$case_name: report of $size bytes lost lines written before the prompt ($before)"
[ "$size" -lt "$(stat -c %s whole.txt)" ] || fail "$case_name: the table had ended"
# The report trails the display (LF line ends there, CR LF here) by less
# than 64 KiB and an output buffer.
[ "$size" -gt $((shown - 65536 - 65536)) ] ||
  fail "$case_name: report of $size bytes when the display showed $shown"

if [ "$failures" -ne 0 ]; then
  echo "$failures of $cases fault cases failed"
  exit 1
fi
echo "all $cases fault cases passed"
