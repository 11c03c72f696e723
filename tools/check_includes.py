#!/usr/bin/env python3
"""Checks the library's floors from the #include lines of src/.

Floors, from the bottom: io and workers side by side; design and svg; report,
drawing and cad; then dialog, view and study side by side; then the programs
(files directly in src/). A file may include headers of its own floor and of
the floors below; folders side by side on one floor may not include each
other (svg/ draws without knowing designs, drawing/ draws designs without
reports, cad/ makes solids of designs without reports).
No file under src/ other than a *_test.cc includes gtest or test support
from tests/. Folders must not include each other in a cycle.
The Python module (python/) stands on top beside the programs, and takes
its rules from the design floor: it includes no dialog/ header (MODULE_BARS),
and every header it names from the library exists under src/.

Exits 0 when every include keeps to these rules, 1 after listing those that
do not. Run: python3 tools/check_includes.py [ROOT]
"""
import pathlib
import re
import sys

RANKS = {"io": 0, "workers": 0, "design": 1, "svg": 1, "report": 2,
         "drawing": 2, "cad": 2, "dialog": 3, "view": 3, "study": 3, "": 4}
# folders of src/ the Python module may not include
MODULE_BARS = ("dialog",)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def floor_of(path):
    """The floor of a path relative to src/: its first folder, "" at the top."""
    parts = path.parts
    return parts[0] if len(parts) > 1 else ""


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    src = root / "src"
    problems = []
    edges = {}  # folder -> {folder: (file, line)}
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cc") or not file.is_file():
            continue
        rel = file.relative_to(src)
        floor = floor_of(rel)
        if floor not in RANKS:
            problems.append(f"{rel}: folder {floor}/ is on no floor")
            continue
        is_test = file.name.endswith("_test.cc")
        for number, text in enumerate(file.read_text().splitlines(), 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            where = f"src/{rel}:{number}"
            kind, name = match.groups()
            if kind == "<":
                if name.startswith("gtest/") or name.startswith("gmock/"):
                    if not is_test:
                        problems.append(f"{where}: only tests include {name}")
                continue
            target = pathlib.Path(name)
            if not (src / target).is_file():
                if (root / "tests" / target).is_file():
                    if not is_test:
                        problems.append(
                            f"{where}: only tests include test support {name}")
                else:
                    problems.append(f"{where}: {name} is not under src/")
                continue
            target_floor = floor_of(target)
            if target_floor not in RANKS:
                continue  # reported as the included file's own problem
            if RANKS[target_floor] > RANKS[floor]:
                problems.append(f"{where}: {name} is on a floor above "
                                f"{floor or 'the programs'}")
            elif (RANKS[target_floor] == RANKS[floor]
                  and target_floor != floor):
                problems.append(f"{where}: {floor}/ may not include "
                                f"{target_floor}/ ({name})")
            here, there = str(rel.parent), str(target.parent)
            if here != there and not is_test:
                edges.setdefault(here, {}).setdefault(there, where)

    module = root / "python"
    for file in sorted(module.glob("*")) if module.is_dir() else ():
        if file.suffix not in (".h", ".cc") or not file.is_file():
            continue
        for number, text in enumerate(file.read_text().splitlines(), 1):
            match = INCLUDE.match(text)
            if not match or match.group(1) == "<":
                continue
            name = match.group(2)
            where = f"python/{file.name}:{number}"
            if (module / name).is_file():
                continue  # the module's own header
            if not (src / name).is_file():
                problems.append(f"{where}: {name} is not under src/")
            elif floor_of(pathlib.Path(name)) in MODULE_BARS:
                problems.append(f"{where}: the module includes no "
                                f"{floor_of(pathlib.Path(name))}/ header "
                                f"({name})")

    # A cycle between folders, found by depth-first search.
    state = {}
    def visit(folder, trail):
        state[folder] = "open"
        for nxt, where in edges.get(folder, {}).items():
            if state.get(nxt) == "open":
                cycle = trail[trail.index(nxt):] + [nxt] if nxt in trail else [folder, nxt]
                problems.append("cycle between folders: " + " -> ".join(cycle)
                                + f" (closed at {where})")
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[folder] = "done"
    for folder in sorted(edges):
        if folder not in state:
            visit(folder, [folder])

    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the floors", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
