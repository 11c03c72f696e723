#!/usr/bin/env python3
"""Opens the viewer's page of a whole session in headless Chromium.

Runs the dialog on an answers file with every section kind, runs the viewer
on its report (with --svg, one file per figure), opens the page from a file
in Debian's chromium, dumps the DOM and takes a screenshot. Passes when the
DOM holds one <svg> per figure and the screenshot is not blank.

Usage: browser_test.py RINGFOCUS RINGFOCUS_VIEW ANSWERS [SCREENSHOT]
Exits 77 (skipped) when no chromium is installed, unless
RINGFOCUS_REQUIRE_BROWSER is set: then it fails.
"""
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 1000, 1600


def chromium_command(profile):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        return None
    command = [browser, "--headless", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync",
               "--hide-scrollbars", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return command


def png_pixels(data):
    """Width, height, bytes per pixel and the unfiltered rows of a PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and interlace == 0, "unexpected PNG format"
    bpp = {2: 3, 6: 4, 0: 1, 4: 2}[colour]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, bpp, rows


def not_blank(png):
    """Share of pixels that are not the background, and distinct colours."""
    width, height, bpp, rows = png_pixels(png)
    background = rows[0][:3]
    inked, colours = 0, set()
    for row in rows[::4]:
        for x in range(0, width * bpp, bpp * 4):
            pixel = row[x:x + 3]
            colours.add(pixel)
            inked += pixel != background
    samples = len(rows[::4]) * len(range(0, width * bpp, bpp * 4))
    return inked / samples, len(colours)


def main():
    ringfocus, viewer, answers = sys.argv[1:4]
    keep = sys.argv[4] if len(sys.argv) > 4 else None
    work = pathlib.Path(tempfile.mkdtemp(prefix="ringfocus-browser-"))
    try:
        command = chromium_command(work / "profile")
        if command is None:
            if os.environ.get("RINGFOCUS_REQUIRE_BROWSER"):
                print("chromium is not installed, and CI requires it")
                return 1
            print("chromium is not installed: skipped")
            return 77
        with open(answers, "rb") as typed:
            subprocess.run([ringfocus], stdin=typed, cwd=work, check=True,
                           stdout=subprocess.DEVNULL)
        subprocess.run([viewer, "r.txt", "--svg", "svg"], cwd=work,
                       check=True, stdout=subprocess.DEVNULL)
        figures = len(list((work / "svg").glob("*.svg")))
        page = (work / "r.html").as_uri()
        dom = subprocess.run(command + ["--dump-dom", page], check=True,
                             capture_output=True, text=True,
                             timeout=60).stdout
        svgs = len(re.findall(r"<svg\b", dom))
        shown = len(re.findall(r"<figure\b", dom))
        print(f"{figures} figures, {svgs} <svg> and {shown} <figure> "
              "elements in the DOM")
        shot = work / "page.png"
        subprocess.run(command + [f"--window-size={WIDTH},{HEIGHT}",
                                  f"--screenshot={shot}", page],
                       check=True, capture_output=True, timeout=60)
        png = shot.read_bytes()
        inked, colours = not_blank(png)
        print(f"screenshot: {len(png)} bytes, {inked:.1%} of the sampled "
              f"pixels inked, {colours} colours")
        if keep:
            shutil.copy(shot, keep)
        ok = figures > 5 and svgs == figures and shown == figures
        ok = ok and inked > 0.02 and colours > 20
        print("passed" if ok else "FAILED")
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
