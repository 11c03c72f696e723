#!/usr/bin/env python3
"""Opens ringfocus-study's page of the example study in headless Chromium.

Runs the study program on examples/study.toml, adds a script to a copy of
the page that measures every label of every figure as the browser lays it
out, opens it from a file in Debian's chromium and reads the measurements
back from the dumped DOM. Passes when each figure the page should have is
there with its size, and no label overlaps another of its figure or leaves
its figure.

Usage: study_browser_test.py RINGFOCUS_STUDY STUDY.toml
Exits 77 (skipped) when no chromium is installed, unless CI or
RINGFOCUS_REQUIRE_BROWSER (which .ci/run sets) is set: then it fails.
"""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "view"))
from browser_test import chromium_command  # noqa: E402  the one set of flags

WIDTH, HEIGHT = 1000, 1600
# Figures of a study over two ranges, by the start of their titles.
EXPECTED = ["Efficiency over the grid", "Efficiency colour scale",
            "Losses through the best along", "Losses through the best along",
            "The chosen design", "Both reflectors in one frame"]
# Boxes may touch: glyph boxes of neighbouring ticks share an edge.
MEASURE = """<script>
(function () {
  const slack = 1;
  const out = {figures: [], problems: []};
  document.querySelectorAll("svg").forEach(function (svg, n) {
    const box = svg.getBoundingClientRect();
    const title = (svg.querySelector("title") || {}).textContent || "svg " + n;
    const labels = [];
    svg.querySelectorAll("text").forEach(function (t) {
      const r = t.getBoundingClientRect();
      if (!t.textContent.trim() || r.width === 0) return;
      labels.push({text: t.textContent, l: r.left, t: r.top, r: r.right,
                   b: r.bottom});
    });
    const values = new Set(labels.map(l => l.text)
                           .filter(t => /^[0-9.]+ %$/.test(t)));
    out.figures.push({title: title, width: box.width, height: box.height,
                      labels: labels.length, contourLabels: values.size});
    labels.forEach(function (a, i) {
      if (a.l < box.left - slack || a.r > box.right + slack ||
          a.t < box.top - slack || a.b > box.bottom + slack) {
        out.problems.push(title + ": \\"" + a.text + "\\" leaves its figure");
      }
      for (let j = i + 1; j < labels.length; ++j) {
        const b = labels[j];
        // A label's halo is a copy of it in the same place.
        if (a.text === b.text && Math.abs(a.l - b.l) <= slack &&
            Math.abs(a.t - b.t) <= slack) continue;
        const w = Math.min(a.r, b.r) - Math.max(a.l, b.l);
        const h = Math.min(a.b, b.b) - Math.max(a.t, b.t);
        if (w > slack && h > slack) {
          out.problems.push(title + ": \\"" + a.text + "\\" overlaps \\"" +
                            b.text + "\\"");
        }
      }
    });
  });
  const pre = document.createElement("pre");
  pre.id = "layout";
  pre.textContent = JSON.stringify(out);
  document.body.appendChild(pre);
})();
</script>"""


def required():
    return bool(os.environ.get("CI") or
                os.environ.get("RINGFOCUS_REQUIRE_BROWSER"))


def main():
    program, study = sys.argv[1:3]
    work = pathlib.Path(tempfile.mkdtemp(prefix="ringfocus-study-browser-"))
    try:
        command = chromium_command(work / "profile")
        if command is None:
            if required():
                print("chromium is not installed: FAILED (it is required)")
                return 1
            print("chromium is not installed: skipped")
            return 77
        subprocess.run([program, study, "-o", str(work)], check=True,
                       stdout=subprocess.DEVNULL)
        page = (work / (pathlib.Path(study).stem + ".html")).read_text()
        assert "</body>" in page, "a page without its end"
        measured = work / "measured.html"
        measured.write_text(page.replace("</body>", MEASURE + "</body>", 1))
        dom = subprocess.run(command + [f"--window-size={WIDTH},{HEIGHT}",
                                        "--dump-dom", measured.as_uri()],
                             check=True, capture_output=True, text=True,
                             timeout=60).stdout
        found = re.search(r'<pre id="layout">(.*?)</pre>', dom, re.S)
        if not found:
            print("FAILED: the measuring script did not run")
            return 1
        layout = json.loads(found.group(1).replace("&amp;", "&")
                            .replace("&lt;", "<").replace("&gt;", ">"))
        problems = list(layout["problems"])
        titles = [f["title"] for f in layout["figures"]]
        for f in layout["figures"]:
            print(f"{f['title']}: {f['width']:.0f} x {f['height']:.0f} px, "
                  f"{f['labels']} labels")
            if f["width"] < 100 or f["height"] < 20 or f["labels"] == 0:
                problems.append(f"{f['title']}: not drawn")
        # The map's contours carry their values (the example's run from 40
        # to 80 % in steps of 10).
        contours = [f["contourLabels"] for f in layout["figures"]
                    if f["title"].startswith("Efficiency over the grid")]
        if not contours or contours[0] < 3:
            problems.append(f"the map's contours are not labelled: {contours}")
        if len(titles) != len(EXPECTED) or not all(
                t.startswith(e) for t, e in zip(titles, EXPECTED)):
            problems.append(f"figures {titles}, expected {EXPECTED}")
        for p in problems:
            print(p)
        print("passed" if not problems else "FAILED")
        return 0 if not problems else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
