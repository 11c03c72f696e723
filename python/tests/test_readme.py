"""The README's Python example, and the workflow of docs/python.md, print
what they say they print."""
import os
import pathlib
import re
import subprocess
import sys

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"
PYTHON_MD = README.parent / "docs" / "python.md"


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


def test_python_md_workflow(tmp_path):
    text = PYTHON_MD.read_text()
    section = text[text.index("## A whole workflow"):]
    code, output = re.findall(r"```(?:python)?\n(.*?)```", section,
                              re.S)[:2]
    done = subprocess.run([sys.executable, "-c", code], cwd=tmp_path,
                          capture_output=True, text=True, check=True,
                          env=dict(os.environ))
    assert done.stdout == output
    assert sorted(p.name for p in tmp_path.iterdir()) == [
        "built.cut", "reflectors.step", "sub-champ.txt"]
