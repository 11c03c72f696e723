"""The README's Python example prints what the README says it prints."""
import os
import pathlib
import re
import subprocess
import sys

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def test_readme_example(tmp_path):
    text = README.read_text()
    section = text[text.index("## From Python"):]
    code, output = re.findall(r"```(?:python)?\n(.*?)```", section,
                              re.S)[:2]
    assert len(code.splitlines()) <= 10
    done = subprocess.run([sys.executable, "-c", code], cwd=tmp_path,
                          capture_output=True, text=True, check=True,
                          env=dict(os.environ))
    try:
        import matplotlib  # noqa: F401
        assert (tmp_path / "pattern.png").exists()
        assert done.stdout == output.replace("no matplotlib: no plot\n", "")
    except ImportError:
        assert done.stdout == output
