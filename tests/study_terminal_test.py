#!/usr/bin/env python3
"""ringfocus-study's progress line: a study shows it on standard error when
that is a terminal (a pseudo-terminal here), once RINGFOCUS_PROGRESS_DELAY
has passed (0 here, so that how fast the machine is does not matter), for
every long phase (the grid, the physical-optics pass, the tolerance table),
and clears it before the closing line that names the chosen design;
through a pipe standard error holds that line alone. The files are the
same either way.

Usage: study_terminal_test.py RINGFOCUS_STUDY
"""
import os
import pathlib
import pty
import re
import shutil
import subprocess
import sys
import tempfile

# 151 x 151 designs on one worker: about a second in an optimised build.
STUDY = """units = "m"
focal_length = 8
diameter = 20
subreflector_diameter = { from = 1, to = 4, step = 0.02 }
effective_f_over_d = { from = 0.3, to = 1.05, step = 0.005 }
frequency_ghz = 10
[feed]
beamwidth = 60
level = 10
"""

# A few designs by physical optics near the best, with the tolerance table.
PHASES = """units = "m"
focal_length = 8
diameter = 20
subreflector_diameter = { from = 1.5, to = 3, step = 0.5 }
effective_f_over_d = { from = 0.8, to = 1.0, step = 0.1 }
frequency_ghz = 1.5
analysis = "physical-optics-near-best"
[feed]
beamwidth = 60
level = 10
[tolerance]
"""
CLOSING = rb"ringfocus-study: chosen design Ds [0-9.]+ m, f/D [0-9.]+, gain "


def run(program, study, out_dir, terminal):
    """Standard output and what standard error showed."""
    # No delay: the line must appear however fast this machine runs the study.
    env = dict(os.environ, RINGFOCUS_THREADS="1", RINGFOCUS_PROGRESS_DELAY="0")
    if not terminal:
        done = subprocess.run([program, study, "-o", out_dir], env=env,
                              capture_output=True, check=True)
        return done.stdout, done.stderr
    master, slave = pty.openpty()
    child = subprocess.Popen([program, study, "-o", out_dir], env=env,
                             stdout=subprocess.PIPE, stderr=slave)
    os.close(slave)
    shown = b""
    while True:
        try:
            piece = os.read(master, 4096)
        except OSError:  # the terminal closed with the program
            break
        if not piece:
            break
        shown += piece
    stdout = child.stdout.read()
    assert child.wait() == 0, "the study failed"
    os.close(master)
    return stdout, shown


def main():
    program = sys.argv[1]
    work = pathlib.Path(tempfile.mkdtemp(prefix="ringfocus-study-tty-"))
    study = work / "long.toml"
    study.write_text(STUDY)
    (work / "tty").mkdir()
    (work / "pipe").mkdir()
    out_tty, shown = run(program, str(study), str(work / "tty"), True)
    out_pipe, errors = run(program, str(study), str(work / "pipe"), False)
    problems = []
    lines = re.findall(rb"\rringfocus-study: (\d+) of 22801 designs \((\d+) %\)",
                       shown)
    if not lines:
        problems.append(f"no progress line at the terminal: {shown[:200]!r}")
    elif [int(d) for d, _ in lines] != sorted(int(d) for d, _ in lines):
        problems.append("the progress went backwards")
    if not re.search(rb"\r\x1b\[K" + CLOSING + rb".*, no warning\r?\n$",
                     shown):
        problems.append(f"the line was not cleared before the closing line: "
                        f"{shown[-200:]!r}")
    if not re.fullmatch(CLOSING + rb"[^\n]*\n", errors):
        problems.append(f"standard error through a pipe: {errors[:200]!r}")
    phases = work / "phases.toml"
    phases.write_text(PHASES)
    (work / "phases").mkdir()
    _, shown = run(program, str(phases), str(work / "phases"), True)
    for phase in (rb"\rringfocus-study: \d+ of 12 designs \(",
                  rb"ringfocus-study: \d+ of \d+ designs by physical optics",
                  rb"ringfocus-study: the chosen design's tolerance table"):
        if not re.search(phase, shown):
            problems.append(f"no {phase!r} at the terminal: {shown[-300:]!r}")
    if len(out_tty.splitlines()) != 4 or len(out_pipe.splitlines()) != 4:
        problems.append("four files named on standard output expected")
    for name in ("long.csv", "long.json", "long.html", "long-best.txt"):
        if (work / "tty" / name).read_bytes() != \
                (work / "pipe" / name).read_bytes():
            problems.append(f"{name} depends on the terminal")
    print(f"{len(lines)} progress lines at the terminal")
    for p in problems:
        print(p)
    print("passed" if not problems else "FAILED")
    shutil.rmtree(work, ignore_errors=True)
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
