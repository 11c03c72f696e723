#!/usr/bin/env python3
"""The real program at a terminal: a pseudo-terminal types the answers,
waiting for each prompt as a user would, and the same answers go through a
pipe for comparison. Refused answers are asked again at the terminal and
stay fatal from a pipe; the files a session writes do not depend on which.

Usage: terminal_test.py <path to ringfocus>
"""
import os
import pty
import select
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None  # set from the command line
WAIT = 20  # seconds for any one prompt

FOCAL = "Enter main reflector focal length (0 terminates) "
DIAMETER = "Enter parabola diameter "
SUB = "Enter subreflector diameter (.LE. 0 new f/D) "
FD = "Enter effective f/D (or -feed subtended angle) "
MACHINING = "Output subreflector machining dimensions? "
MACHINING_RANGE = "Enter diameter  start,stop,step "
TICRA_SUB = "Ticra output of subreflector? "
CHAMP_SUB = "CHAMP subreflector spline w/ variable Z? "
TICRA_MAIN = "Ticra output of main reflector? "
CHAMP_MAIN = "CHAMP main reflector spline w/ variable Z? "
OUTPUT = "Enter output file "
POINTS = "Enter diameter  start,stop,# "
FEED = "Aperture distribution with feed? "
BEAMWIDTH = "Enter beamwidth, level (dB) "
USPACE = "U-space pattern? "
FIND = "Find pattern? "
FREQUENCY = "Enter frequency (GHz) "
UNITS = "Enter length units: 1 in., 2 ft., 3 mm, 4 m "
ANGLES = "Enter angle  start,stop,step "
NORMALIZED = "Normalized pattern? "
SWEEP = "Illumination losses as function of feed beamwidth? "
END = "Stop - Program terminated.\n"

NUMBER = "Enter a number\n"
WHOLE = "Enter a whole number\n"


def refused(message, prompt):
    """What the display shows after a refused answer: the message, then the
    prompt again."""
    return message + "\n" + prompt


# The typical design with one Ticra table, one feed and one pattern, then a
# second pass whose machining range is kept from the first. Each step is
# (prompt, clean answer, [(typo, what the display shows after it), ...]).
TYPO_SESSION = [
    (OUTPUT, "r.txt", []),
    (FOCAL, "8", [("y", NUMBER + FOCAL)]),
    (DIAMETER, "20", [("", DIAMETER), ("20mm", NUMBER + DIAMETER)]),
    (SUB, "3", []),
    (FD, "0.6", [("0.6.", NUMBER + FD)]),
    (MACHINING, "y", []),
    (MACHINING_RANGE, "0 3 0.5", [(",,x", NUMBER + MACHINING_RANGE)]),
    (TICRA_SUB, "y", []),
    (OUTPUT, "e.txt", []),
    (POINTS, "0 3 4", [("0 3 4.0", WHOLE + POINTS)]),
    (CHAMP_SUB, "n", []),
    (TICRA_MAIN, "n", []),
    (CHAMP_MAIN, "n", []),
    (FEED, "y", []),
    (BEAMWIDTH, "60 10", [("60 x", NUMBER + BEAMWIDTH)]),
    (USPACE, "n", []),
    (FIND, "y", []),
    (FREQUENCY, "10", [("10GHz", NUMBER + FREQUENCY)]),
    (UNITS, "4", [("4.0", WHOLE + UNITS), ("m", WHOLE + UNITS)]),
    (ANGLES, "0 0.2 0.05", []),
    (NORMALIZED, "y", []),
    (FIND, "n", []),
    (FEED, "n", []),
    (SWEEP, "n", []),
    (SUB, "3", []),
    (FD, "0.6", []),
    (MACHINING, "y", []),
    # Refused on one line and over two, then a slash: the range of the
    # first pass.
    (MACHINING_RANGE, "/", [("0 3 abc", NUMBER + MACHINING_RANGE),
                            ("0 3\nabc", NUMBER + MACHINING_RANGE)]),
    (TICRA_SUB, "n", []),
    (CHAMP_SUB, "n", []),
    (TICRA_MAIN, "n", []),
    (CHAMP_MAIN, "n", []),
    (FEED, "n", []),
    (SWEEP, "n", []),
    (SUB, "0", []),
    (FOCAL, "0", []),
]


def fault_line(errors):
    """The first line of the fault messages: the fault as scripts read it."""
    return errors.split("\n", 1)[0] + "\n"


def place_line(errors):
    """The line after the fault: where a script's answers stood."""
    lines = errors.split("\n")
    return lines[1] if len(lines) > 2 else ""


def answers_of(session, with_typos):
    lines = []
    for _, answer, typos in session:
        if with_typos:
            lines += [typo for typo, _ in typos]
        lines.append(answer)
    return "\n".join(lines) + "\n"


class Folder:
    """A work folder that an unprivileged user may write to, with a copy of
    the program that such a user may run."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="ringfocus-terminal-")
        os.chmod(self.path, 0o777)
        self.program = os.path.join(self.path, "ringfocus")
        shutil.copy(PROGRAM, self.program)
        os.chmod(self.program, 0o755)

    def file(self, name):
        return os.path.join(self.path, name)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def unprivileged():
    """The command prefix that runs as a user whom file permissions stop:
    nobody when this test runs as root."""
    if os.geteuid() != 0:
        return []
    return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
            "--"]


class Terminal:
    """The program on a pseudo-terminal: expect() waits for what it shows,
    type() enters a line."""

    def __init__(self, folder, wrapper=()):
        master, slave = pty.openpty()
        self.process = subprocess.Popen(
            list(wrapper) + [folder.program], stdin=slave, stdout=slave,
            stderr=subprocess.PIPE, cwd=folder.path, close_fds=True)
        os.close(slave)
        self.master = master
        self.raw = b""
        self.mark = 0  # what was shown before the last line typed

    def shown(self):
        return self.raw.decode("latin-1").replace("\r\n", "\n")

    def _read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return None
        try:
            return os.read(self.master, 4096)
        except OSError:  # the program closed the terminal
            return b""

    def expect(self, text):
        deadline = time.monotonic() + WAIT
        while True:
            new = self.shown()[self.mark:]
            if text in new and new.endswith(text):
                return
            data = self._read(max(0.0, deadline - time.monotonic()))
            if not data:
                raise AssertionError(
                    "never shown: %r; the display ends %r"
                    % (text, self.shown()[-400:]))
            self.raw += data

    def type(self, line):
        self.mark = len(self.shown())
        os.write(self.master, line.encode() + b"\n")

    def finish(self):
        """Reads to the end; the exit status and the fault messages."""
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            data = self._read(max(0.0, deadline - time.monotonic()))
            if not data:
                break
            self.raw += data
        status = self.process.wait(timeout=WAIT)
        errors = self.process.stderr.read().decode()
        self.process.stderr.close()
        os.close(self.master)
        return status, errors


def through_pipe(folder, answers, wrapper=()):
    """The program with the answers on a pipe: status, display, errors."""
    run = subprocess.run(
        list(wrapper) + [folder.program], input=answers.encode(),
        capture_output=True, cwd=folder.path, timeout=WAIT)
    return run.returncode, run.stdout.decode("latin-1"), run.stderr.decode()


class TerminalTest(unittest.TestCase):
    def setUp(self):
        self.folder = Folder()

    def tearDown(self):
        self.folder.remove()

    def play(self, session, wrapper=()):
        """Types the session with its typos, checking what each shows."""
        terminal = Terminal(self.folder, wrapper)
        for prompt, answer, typos in session:
            terminal.expect(prompt)
            for typo, shown in typos:
                for line in typo.split("\n"):
                    terminal.type(line)
                terminal.expect(shown)
            terminal.type(answer)
        terminal.expect(END)
        return terminal.finish()

    def files(self, *names):
        return {name: self.folder.read(name) for name in names}

    def test_typos_are_asked_again_and_change_no_file(self):
        status, errors = self.play(TYPO_SESSION)
        self.assertEqual((status, errors), (0, ""))
        typed = self.files("r.txt", "e.txt")

        os.remove(self.folder.file("r.txt"))
        os.remove(self.folder.file("e.txt"))
        status, _, errors = through_pipe(
            self.folder, answers_of(TYPO_SESSION, with_typos=False))
        self.assertEqual((status, errors), (0, ""))
        self.assertEqual(typed, self.files("r.txt", "e.txt"))
        # The second machining table repeats the first: the slash kept the
        # range that the refused answer did not change.
        report = typed["r.txt"].decode()
        table = report[report.index(" Subreflector dimensions"):]
        table = table[:table.index("\r\n\r\n")]
        self.assertEqual(report.count(table), 2)
        self.assertIn("     3.000 ", table)

    def test_typos_through_a_pipe_stay_fatal(self):
        status, shown, errors = through_pipe(
            self.folder, answers_of(TYPO_SESSION, with_typos=True))
        self.assertEqual(status, 1)
        self.assertEqual(fault_line(errors),
                         "ringfocus: list-directed I/O syntax error\n")
        self.assertEqual(place_line(errors),
                         'ringfocus: input line 2 "y", answering "%s"'
                         % FOCAL.strip())
        self.assertNotIn("Enter a number", shown)
        self.assertEqual(self.folder.read("r.txt"), b"")

    def test_integer_typo_through_a_pipe_stays_fatal(self):
        status, _, errors = through_pipe(
            self.folder, "r.txt\n8\n20\n3\n0.6\nn\ny\ne.txt\n0 3 4.0\n")
        self.assertEqual(status, 1)
        self.assertEqual(
            errors, "ringfocus: input conversion error\n"
            'ringfocus: input line 9 "0 3 4.0", answering "%s"\n'
            % POINTS.strip())

    # A meaningless diameter, f/D, beamwidth or frequency: asked again at
    # the terminal, the end of a scripted run.
    REFUSALS = [
        (DIAMETER, "0", "Diameter must be positive"),
        (DIAMETER, "-20", "Diameter must be positive"),
        (DIAMETER, "1e39", "Diameter must be positive"),
        (FD, "0", "Effective f/D must not be zero"),
        (BEAMWIDTH, "0 10", "Beamwidth must be between 0 and 360"),
        (BEAMWIDTH, "360 10", "Beamwidth must be between 0 and 360"),
        (FREQUENCY, "-10", "Frequency must be positive"),
        (FREQUENCY, "4e9", "Frequency must be between 0.1 and 3000 GHz"),
        (FREQUENCY, "0.09", "Frequency must be between 0.1 and 3000 GHz"),
        (UNITS, "5", "Unit code must be 1, 2, 3 or 4"),
        (MACHINING_RANGE, "0 1000000 1", "At most 1000000 rows"),
        (POINTS, "0 3 1000001", "At most 1000000 rows"),
        (ANGLES, "0 1000000 0.5", "At most 1000000 rows"),
    ]

    def test_meaningless_answers_are_refused(self):
        clean = [step for step in TYPO_SESSION]
        through_pipe(self.folder, answers_of(clean, with_typos=False))
        expected = self.files("r.txt", "e.txt")
        for prompt, answer, message in self.REFUSALS:
            with self.subTest(answer=answer, prompt=prompt):
                at = next(i for i, step in enumerate(clean)
                          if step[0] == prompt)
                session = [(p, a, []) for p, a, _ in clean]
                session[at] = (prompt, session[at][1],
                               [(answer, refused(message, prompt))])
                status, errors = self.play(session)
                self.assertEqual((status, errors), (0, ""))
                self.assertEqual(self.files("r.txt", "e.txt"), expected)

                scripted = answers_of(session, with_typos=True)
                status, shown, errors = through_pipe(self.folder, scripted)
                self.assertEqual(status, 1)
                # The fault, then the line and the question of the value.
                self.assertEqual(fault_line(errors), "ringfocus: %s\n" % message)
                line = scripted.split("\n").index(answer) + 1
                self.assertEqual(
                    place_line(errors),
                    'ringfocus: input line %d "%s", answering "%s"'
                    % (line, answer, prompt.strip()))
                # The run stops at the bad value: nothing after it is asked.
                self.assertTrue(shown.rstrip("\n").endswith(answer), shown)

    def test_long_path_is_created_whole(self):
        folder = "f" * 50
        os.mkdir(self.folder.file(folder))
        name = folder + "/" + "n" * 65 + ".txt"
        self.assertEqual(len(name), 120)
        session = [(OUTPUT, name, []), (FOCAL, "0", [])]
        self.assertEqual(self.play(session), (0, ""))
        self.assertEqual(os.listdir(self.folder.file(folder)),
                         [os.path.basename(name)])

    def test_unwritable_files_are_refused_when_opened(self):
        ro = self.folder.file("ro.txt")
        with open(ro, "wb") as f:
            f.write(b"earlier\r\n")
        os.chmod(ro, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        wrapper = unprivileged()
        # At the terminal the name is asked again, for the report and for an
        # export; the file keeps its content.
        session = [
            (OUTPUT, "r.txt",
             [("ro.txt", "write to READONLY file: ro.txt\n" + OUTPUT)]),
            (FOCAL, "8", []), (DIAMETER, "20", []), (SUB, "3", []),
            (FD, "0.6", []), (MACHINING, "n", []), (TICRA_SUB, "y", []),
            (OUTPUT, "e.txt",
             [("ro.txt", "write to READONLY file: ro.txt\n" + OUTPUT),
              ("r.txt", "file already open: r.txt\n" + OUTPUT)]),
            (POINTS, "0 3 4", []), (CHAMP_SUB, "n", []),
            (TICRA_MAIN, "n", []), (CHAMP_MAIN, "n", []), (FEED, "n", []),
            (SWEEP, "n", []), (SUB, "0", []), (FOCAL, "0", []),
        ]
        self.assertEqual(self.play(session, wrapper), (0, ""))
        self.assertEqual(self.folder.read("ro.txt"), b"earlier\r\n")
        self.assertIn(b"Displaced axis subreflector", self.folder.read("e.txt"))

        # From a pipe it ends the run before the first question, even when
        # that question would have ended it.
        status, shown, errors = through_pipe(self.folder, "ro.txt\n0\n",
                                             wrapper)
        self.assertEqual(status, 1)
        self.assertEqual(
            errors, "ringfocus: write to READONLY file: ro.txt\n"
            'ringfocus: input line 1 "ro.txt", answering "%s"\n'
            % OUTPUT.strip())
        self.assertNotIn(FOCAL, shown)
        self.assertEqual(self.folder.read("ro.txt"), b"earlier\r\n")

    def test_a_file_another_run_holds_is_refused_untouched(self):
        # Run A, at a terminal, holds its report and an export, and has
        # refused a second opening of its own report on the way.
        first = Terminal(self.folder)
        for prompt, answer in [(OUTPUT, "r.txt"), (FOCAL, "8"),
                               (DIAMETER, "20"), (SUB, "3"), (FD, "0.6"),
                               (MACHINING, "n"), (TICRA_SUB, "y")]:
            first.expect(prompt)
            first.type(answer)
        first.expect(OUTPUT)
        first.type("r.txt")
        first.expect("file already open: r.txt\n" + OUTPUT)
        first.type("e.txt")
        first.expect(POINTS)
        held = self.files("r.txt", "e.txt")
        self.assertIn(b"Eccentricity", held["r.txt"])

        # Run B, scripted, is refused either file and changes neither.
        for answers, name in [("r.txt\n0\n", "r.txt"),
                              ("b.txt\n8\n20\n3\n0.6\nn\ny\ne.txt\n0 3 4\n",
                               "e.txt")]:
            with self.subTest(name=name):
                status, _, errors = through_pipe(self.folder, answers)
                self.assertEqual(status, 1)
                self.assertEqual(fault_line(errors),
                                 "ringfocus: file already open: %s\n" % name)
                self.assertEqual(self.files("r.txt", "e.txt"), held)
        # At a terminal B is asked for another name.
        second = Terminal(self.folder)
        second.expect(OUTPUT)
        second.type("r.txt")
        second.expect("file already open: r.txt\n" + OUTPUT)
        second.type("c.txt")
        second.expect(FOCAL)
        second.type("0")
        second.expect(END)
        self.assertEqual(second.finish(), (0, ""))
        self.assertEqual(self.files("r.txt", "e.txt"), held)

        for prompt, answer in [(POINTS, "0 3 4"), (CHAMP_SUB, "n"),
                               (TICRA_MAIN, "n"), (CHAMP_MAIN, "n"),
                               (FEED, "n"), (SWEEP, "n"), (SUB, "0"),
                               (FOCAL, "0")]:
            first.expect(prompt)
            first.type(answer)
        first.expect(END)
        self.assertEqual(first.finish(), (0, ""))
        # Once A has ended its files are free, and no lock file remains.
        status, _, errors = through_pipe(self.folder, "r.txt\n0\n")
        self.assertEqual((status, errors), (0, ""))
        self.assertEqual(
            sorted(os.listdir(self.folder.path)),
            ["b.txt", "c.txt", "e.txt", "r.txt", "ringfocus"])

    def test_end_of_input_at_a_terminal_stays_fatal(self):
        terminal = Terminal(self.folder)
        terminal.expect(OUTPUT)
        terminal.type("r.txt")
        terminal.expect(FOCAL)
        terminal.type("abc")
        terminal.expect(NUMBER + FOCAL)
        os.write(terminal.master, b"\x04")  # end of input at the line start
        status, errors = terminal.finish()
        self.assertEqual(status, 1)
        self.assertEqual(errors, "ringfocus: end-of-file during read\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv.pop())
    unittest.main(verbosity=2)
