"""Shared helpers: the dialog run on scripted answers, the committed
examples, and the fixed-format fields the report prints."""
import math
import os
import pathlib
import subprocess
from decimal import Decimal, ROUND_HALF_EVEN

import pytest

EXAMPLES = pathlib.Path(os.environ.get(
    "RINGFOCUS_EXAMPLES",
    pathlib.Path(__file__).resolve().parents[2] / "examples"))


def example_lines(name):
    """The lines of a committed example file, without their CR LF."""
    return (EXAMPLES / name).read_bytes().decode("ascii").split("\r\n")


def fixed(value, width, decimals):
    """Fw.d: rounded to `decimals`, right-justified in `width`; the leading
    zero goes when there is no room for it, there is no negative zero, and
    a value too wide fills the field with asterisks. NaN and the
    infinities start at the field's second character, cut at its end."""
    if not math.isfinite(value):
        text = "NaN" if math.isnan(value) else (
            "-Infinity" if value < 0 else "Infinity")
        return (" " + text)[:width].ljust(width)
    text = f"{value:.{decimals}f}"
    if text.startswith("-") and set(text[1:]) <= set("0."):
        text = text[1:]
    if len(text) > width and text.lstrip("-").startswith("0."):
        text = text.replace("0.", ".", 1)
    return text.rjust(width) if len(text) <= width else "*" * width


def exponent(value, width, decimals):
    """Ew.d: 0.ddddE+xx with `decimals` digits, right-justified."""
    exact = Decimal(float(value))
    if exact == 0:
        return f"0.{'0' * decimals}E+00".rjust(width)
    sign = "-" if exact < 0 else ""
    exact = abs(exact)
    power = exact.adjusted() + 1
    digits = (exact.scaleb(-power)).quantize(Decimal(1).scaleb(-decimals),
                                             rounding=ROUND_HALF_EVEN)
    if digits >= 1:
        power += 1
        digits = (exact.scaleb(-power)).quantize(
            Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN)
    return f"{sign}{digits}E{power:+03d}".rjust(width)


def answers_text(answers):
    return "".join(f"{answer}\n" for answer in answers)


@pytest.fixture
def run_dialog(tmp_path):
    """Runs the dialog in tmp_path on answers (a list of lines; the report
    is named r.txt) and returns the report's lines. run.status and
    run.errors hold the exit status and the fault message."""
    program = os.environ.get("RINGFOCUS_PROGRAM")
    if not program:
        pytest.skip("RINGFOCUS_PROGRAM names no dialog to compare with")

    def run(answers):
        done = subprocess.run(
            [program], input=answers_text(["r.txt", *answers]), text=True,
            cwd=tmp_path, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        run.status, run.errors = done.returncode, done.stderr
        return (tmp_path / "r.txt").read_bytes().decode("ascii").split("\r\n")

    run.folder = tmp_path
    return run
