#!/usr/bin/env python3
"""Every JSON the viewer writes is strict JSON in UTF-8.

Runs ringfocus-view --json - on each report of the corpus (the examples'
reports and, when given, the report fuzzer's corpus) and on reports made
from them: every cut at a line end and at a stride of byte offsets, bytes
that are not UTF-8 in a warning line and in the file name, numbers with
leading zeros, and seeded byte flips. Each run must exit 0 or 2; each JSON
written must decode as UTF-8 and parse with NaN, Infinity and repeated keys
refused, and carry the format key.

Usage: strict_json_test.py VIEWER REPORT_OR_DIR [REPORT_OR_DIR...]
"""
import json
import pathlib
import random
import subprocess
import sys
import tempfile


def refuse_constant(name):
    raise ValueError(f"not JSON: {name}")


def unique_keys(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError(f"repeated key among {keys}")
    return dict(pairs)


def variants(report):
    yield report
    for end in [i + 1 for i, b in enumerate(report) if b == 0x0A]:
        yield report[:end]
    for cut in range(1, len(report), 97):
        yield report[:cut]
    lines = report.split(b"\r\n")
    if len(lines) > 17:
        yield b"\r\n".join(lines[:17] + [b" Warning: caf\xe9 \xff\xfe\x80"] +
                           lines[17:])
    yield report.replace(b"   8.0000", b"0008.0000").replace(
        b"  20.0000", b"020.0000")
    rng = random.Random(len(report))
    for _ in range(40):
        flipped = bytearray(report)
        for _ in range(3):
            flipped[rng.randrange(len(flipped))] = rng.randrange(256)
        yield bytes(flipped)


def main():
    viewer, dirs = sys.argv[1], sys.argv[2:]  # reports and folders of them
    reports = []
    for d in dirs:
        path = pathlib.Path(d)
        if path.is_file():
            reports.append(path.read_bytes())
        elif path.is_dir():
            reports += [p.read_bytes() for p in sorted(path.iterdir())
                        if p.is_file()]
    if not reports:
        print("no reports in the corpus")
        return 1
    runs = written = 0
    with tempfile.TemporaryDirectory() as tmp:
        name = pathlib.Path(tmp, "report-\udcff.rep")  # a name not UTF-8
        for report in reports:
            for text in variants(report):
                name.write_bytes(text)
                run = subprocess.run(
                    [viewer, name, "-o", pathlib.Path(tmp, "page.html"),
                     "--json", "-"], capture_output=True, timeout=60)
                runs += 1
                if run.returncode not in (0, 2):
                    print(f"status {run.returncode} for {text[:80]!r}")
                    return 1
                if run.returncode == 2:
                    continue
                try:
                    data = json.loads(run.stdout.decode("utf-8"),
                                      parse_constant=refuse_constant,
                                      object_pairs_hook=unique_keys)
                except ValueError as error:
                    print(f"invalid JSON ({error}) for {text[:200]!r}")
                    return 1
                if data.get("format") != 2 or "designs" not in data:
                    print(f"no format key or designs for {text[:80]!r}")
                    return 1
                written += 1
    print(f"{runs} reports viewed, {written} JSON files strictly valid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
