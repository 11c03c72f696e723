"""write_ticra and write_champ: the bytes of the dialog's export files."""
import math
import os
import subprocess
import sys

import pytest

import ringfocus
from conftest import EXAMPLES


@pytest.fixture(scope="module")
def typical():
    return ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)


# The typical example's four exports: which, range and unit code.
EXAMPLE_EXPORTS = [
    ("typical-sub-ticra.txt", "write_ticra", ("sub", 0, 3, 7)),
    ("typical-sub-champ.txt", "write_champ", ("sub", 0, 3, 7, "m")),
    ("typical-main-ticra.txt", "write_ticra", ("main", 3, 20, 9)),
    ("typical-main-champ.txt", "write_champ", ("main", 3, 20, 9, "m")),
]


@pytest.mark.parametrize("name, method, arguments", EXAMPLE_EXPORTS)
def test_examples_byte_for_byte(typical, tmp_path, name, method, arguments):
    path = tmp_path / name
    getattr(typical, method)(path, *arguments)
    assert path.read_bytes() == (EXAMPLES / name).read_bytes()


# Ranges the dialog takes as they are: no points, one point, descending,
# beyond the reflector, and each unit code.
RANGES = [
    ("sub", 0, 3, 0, 1), ("main", 3, 20, 1, 2), ("sub", 3, 0, 5, 3),
    ("main", -4, 24, 30, 1), ("sub", 0, 4.5, 12, 2),
]


@pytest.mark.parametrize("which, start, stop, count, unit", RANGES)
def test_same_bytes_as_the_dialog(run_dialog, typical, which, start, stop,
                                  count, unit):
    folder = run_dialog.folder
    sub = which == "sub"
    range_answer = f"{start} {stop} {count}"
    exports = ["y", "t.txt", range_answer, "y", "c.txt", unit, range_answer]
    declined = ["n", "n"]
    answers = [8, 20, 3, 0.6, "n",
               *(exports[:3] if sub else declined[:1]),
               *(exports[3:] if sub else declined[1:]),
               *(declined[:1] if sub else exports[:3]),
               *(declined[1:] if sub else exports[3:]),
               "n", "n", 0, 0]
    run_dialog(answers)
    assert run_dialog.status == 0, run_dialog.errors
    typical.write_ticra(folder / "mt.txt", which, start, stop, count)
    typical.write_champ(str(folder / "mc.txt"), which, start, stop, count,
                        ["in", "ft", "mm", "m"][unit - 1])
    assert (folder / "mt.txt").read_bytes() == (folder / "t.txt").read_bytes()
    assert (folder / "mc.txt").read_bytes() == (folder / "c.txt").read_bytes()


def test_an_existing_file_is_replaced(typical, tmp_path):
    path = tmp_path / "t.txt"
    path.write_text("x" * 10000)
    typical.write_ticra(path, "sub", 0, 3, 2)
    assert path.read_bytes().count(b"\r\n") == 4


def test_file_faults_raise_oserror(typical, tmp_path):
    with pytest.raises(OSError, match="^file not found: .*/no/such/t.txt$"):
        typical.write_ticra(tmp_path / "no" / "such" / "t.txt", "sub", 0, 3, 4)
    if os.geteuid() != 0:
        locked = tmp_path / "locked.txt"
        locked.write_text("kept\n")
        locked.chmod(0o444)
        with pytest.raises(OSError, match="^write to READONLY file: "):
            typical.write_champ(locked, "main", 3, 20, 4, "m")
        assert locked.read_text() == "kept\n"


@pytest.mark.parametrize("call, error, message", [
    (lambda d, p: d.write_ticra(p, "both", 0, 3, 4), ValueError,
     'which must be "sub" or "main"'),
    (lambda d, p: d.write_ticra(p, "sub", math.nan, 3, 4), ValueError,
     "diameters must be finite"),
    (lambda d, p: d.write_champ(p, "sub", 0, math.inf, 4, "m"), ValueError,
     "diameters must be finite"),
    (lambda d, p: d.write_ticra(p, "sub", 0, 3, 1000001), ValueError,
     "At most 1000000 points"),
    (lambda d, p: d.write_champ(p, "main", 3, 20, 4, "cm"), ValueError,
     "unit must be in, ft, mm or m"),
    (lambda d, p: d.write_ticra(p, "sub", 0, 3, 2.5), TypeError, ""),
])
def test_refused_arguments_write_nothing(typical, tmp_path, call, error,
                                         message):
    path = tmp_path / "t.txt"
    with pytest.raises(error, match=message):
        call(typical, path)
    assert not path.exists()


def test_a_write_that_fails_keeps_the_previous_file(tmp_path):
    # In a child limited to 4 KiB files, as a full disk stops a write: the
    # export fails with OSError and the file keeps its previous bytes.
    path = tmp_path / "sub.txt"
    path.write_bytes(b"the previous table\r\n")
    code = ("import resource, signal, sys, ringfocus\n"
            "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
            "resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))\n"
            "d = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)\n"
            "try:\n"
            "    d.write_ticra(sys.argv[1], 'sub', 0, 3, 5000)\n"
            "except OSError as e:\n"
            "    print('refused')\n")
    child = subprocess.run([sys.executable, "-c", code, str(path)],
                           capture_output=True, text=True, timeout=60,
                           env=os.environ)
    assert child.returncode == 0, child.stderr[-500:]
    assert child.stdout == "refused\n"
    assert path.read_bytes() == b"the previous table\r\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["sub.txt"]
