#!/usr/bin/env python3
"""Every label of every figure, measured in headless Chromium.

Runs the viewer on the example reports and on a whole session's report,
adds a script to a copy of each page that measures every text box and
samples every curve (getBoundingClientRect, getPointAtLength), and fails
when a label overlaps another, leaves its figure or is crossed by a curve.
Checks first that Chromium draws the figures in Liberation Sans, at the
advance widths read from the font file itself.

Usage: label_collision_test.py RINGFOCUS RINGFOCUS_VIEW SOURCE_DIR
Exits 77 (skipped) without chromium or the font, unless CI or
RINGFOCUS_REQUIRE_BROWSER is set: then it fails.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from browser_test import chromium_command  # noqa: E402

FONT = pathlib.Path("/usr/share/fonts/truetype/liberation/"
                    "LiberationSans-Regular.ttf")

SCRIPT = r"""
<script>
window.addEventListener('load', () => {
  const out = [];
  const probe = document.createElementNS('http://www.w3.org/2000/svg', 'text');
  const svg0 = document.querySelector('svg');
  probe.setAttribute('font-size', '100');
  probe.textContent = 'Beamwidth 0123456789';
  svg0.appendChild(probe);
  out.push('PROBE ' + probe.getComputedTextLength().toFixed(2));
  probe.remove();
  for (const svg of document.querySelectorAll('figure svg')) {
    const id = svg.closest('figure').id;
    const frame = svg.getBoundingClientRect();
    const texts = [...svg.querySelectorAll('text')].filter(
        t => t.getAttribute('stroke') === null);
    const boxes = texts.map(t => [t.textContent, t.getBoundingClientRect()]);
    const clip = svg.querySelector('clipPath rect');
    const c = clip ? clip.getBoundingClientRect() : frame;
    const points = [];
    for (const el of svg.querySelectorAll('g[clip-path] polyline, g[clip-path] line')) {
      const n = el.getTotalLength();
      const m = el.getScreenCTM();
      for (let s = 0; s <= n; s += 1) {
        const p = el.getPointAtLength(s).matrixTransform(m);
        if (p.x >= c.left && p.x <= c.right && p.y >= c.top && p.y <= c.bottom)
          points.push(p);
      }
    }
    const shrink = (b, d) => ({left: b.left + d, right: b.right - d,
                               top: b.top + d, bottom: b.bottom - d});
    for (let i = 0; i < boxes.length; ++i) {
      const [ti, bi] = boxes[i];
      if (bi.left < frame.left - 0.5 || bi.right > frame.right + 0.5 ||
          bi.top < frame.top - 0.5 || bi.bottom > frame.bottom + 0.5)
        out.push(`LEAVES ${id}: "${ti}"`);
      for (let j = i + 1; j < boxes.length; ++j) {
        const [tj, bj] = boxes[j];
        const a = shrink(bi, 0.5), b = shrink(bj, 0.5);
        if (a.left < b.right && b.left < a.right && a.top < b.bottom &&
            b.top < a.bottom)
          out.push(`OVERLAP ${id}: "${ti}" / "${tj}"`);
      }
      const s = shrink(bi, 0.5);
      if (points.some(p => p.x > s.left && p.x < s.right && p.y > s.top &&
                           p.y < s.bottom))
        out.push(`CROSSED ${id}: "${ti}"`);
    }
    out.push(`FIGURE ${id} ${boxes.length} labels ${points.length} points`);
  }
  const pre = document.createElement('pre');
  pre.id = 'collisions';
  pre.textContent = out.join('\n');
  document.body.appendChild(pre);
});
</script>
"""


def advance_width(text, size):
    """The width of `text` from the font file's own advance table."""
    from ttf_widths import widths  # noqa: E402
    upem, _, _, advances = widths(str(FONT), text)
    return sum(advances[ch] for ch in text) * size / upem


def main():
    ringfocus, viewer, source = sys.argv[1:4]
    required = bool(os.environ.get("CI") or
                    os.environ.get("RINGFOCUS_REQUIRE_BROWSER"))
    work = pathlib.Path(tempfile.mkdtemp(prefix="ringfocus-labels-"))
    try:
        command = chromium_command(work / "profile")
        if command is None or not FONT.exists():
            print("chromium or fonts-liberation is missing")
            return 1 if required else 77
        reports = [pathlib.Path(source) / "examples" / name for name in
                   ("typical-report.txt", "wide-feed-report.txt",
                    "sweep-report.txt")]
        for answers in ("whole_session.txt", "wide_and_narrow.txt"):
            run = work / answers.replace(".txt", "")
            run.mkdir()
            with open(pathlib.Path(source) / "tests/view" / answers, "rb") as f:
                subprocess.run([ringfocus], stdin=f, cwd=run, check=True,
                               stdout=subprocess.DEVNULL)
            reports.append(run / "r.txt")
        failures, figures = [], 0
        for k, report in enumerate(reports):
            page = work / f"page{k}.html"
            subprocess.run([viewer, str(report), "-o", str(page)], check=True,
                           stdout=subprocess.DEVNULL)
            html = page.read_text(encoding="utf-8")
            page.write_text(html.replace("</body>", SCRIPT + "</body>"),
                            encoding="utf-8")
            dom = subprocess.run(
                command + ["--virtual-time-budget=20000",
                           "--window-size=1200,900", "--dump-dom",
                           page.as_uri()],
                check=True, capture_output=True, text=True,
                timeout=120).stdout
            found = re.search(r'<pre id="collisions">(.*?)</pre>', dom, re.S)
            if not found:
                failures.append(f"{report.name}: the script gave no result")
                continue
            lines = found.group(1).splitlines()
            probe = float(lines[0].split()[1])
            if k == 0:
                expected = advance_width("Beamwidth 0123456789", 100)
                print(f"probe text: {probe:.2f} in Chromium, {expected:.2f} "
                      "from the Liberation Sans file")
                if abs(probe - expected) > 0.5:
                    failures.append("Chromium does not draw the figures in "
                                    "Liberation Sans")
            figures += sum(line.startswith("FIGURE") for line in lines)
            failures += [f"{report.parent.name}/{report.name}: {line}"
                         for line in lines[1:]
                         if not line.startswith("FIGURE")]
        print(f"{len(reports)} pages, {figures} figures measured")
        for line in failures:
            print(line.replace("&quot;", '"'))
        print("passed" if not failures else f"FAILED: {len(failures)}")
        return 0 if not failures else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
