"""Illumination: the losses, U-space and angular patterns and the
directivity against the tables the dialog printed for the same feed."""
import math
import os

import numpy as np
import pytest

import ringfocus
from conftest import example_lines, fixed


def rows_after(lines, heading, widths):
    """The table rows that follow `heading`: lines of exactly the summed
    width whose fields all parse as numbers."""
    first = lines.index(heading) + 1
    rows = []
    for line in lines[first:]:
        if len(line) != sum(widths):
            break
        rows.append(line)
    return rows


def abscissae(start, step, count):
    """The dialog's row abscissae: (i - 1) step + start in single precision."""
    return (np.arange(count, dtype=np.float32) * np.float32(step)
            + np.float32(start))


# Each example: design, feed, U-space range start and step, the angular
# table's frequency, unit and normalisation, and its start and step.
EXAMPLES = [
    ("typical-report.txt", (8, 20, 3, 0.6), (60, 10), (0, 0.25),
     (10, "m", True), (0, 0.05)),
    ("wide-feed-report.txt", (6, 16, 4, 0.35), (140, 12), (0, 0.25),
     (12, "m", False), (0, 0.1)),
]


@pytest.fixture(params=EXAMPLES, ids=[e[0] for e in EXAMPLES])
def example(request):
    report, (f, d, ds, fd), feed, u_range, at, angle_range = request.param
    design = ringfocus.Design(f, d, ds, effective_f_over_d=fd,
                              numbers="dialog")
    lit = design.illuminate(ringfocus.CosineFeed(*feed))
    return example_lines(report), lit, u_range, at, angle_range


def test_losses_print_as_the_report(example):
    lines, lit, *_ = example
    assert " Spillover Loss dB = " + fixed(lit.spillover_db, 8, 3) in lines
    assert " Amplitude Taper   = " + fixed(lit.taper_db, 8, 3) in lines


def test_u_space_rows_print_as_the_report(example):
    lines, lit, (start, step), *_ = example
    rows = rows_after(lines, " Sin(Theta)*dia/wavel  Amplitude dB", [16, 16])
    u = abscissae(start, step, len(rows))
    assert [fixed(x, 16, 4) + fixed(level, 16, 3)
            for x, level in zip(u, lit.u_pattern(u))] == rows


def test_angular_rows_and_directivity_print_as_the_report(example):
    lines, lit, _, (frequency, unit, normalized), (start, step) = example
    directivity = lit.directivity_db(frequency, unit)
    assert (" Directivity:         " + fixed(directivity, 9, 2)
            + " dB without diffraction loss") in lines
    rows = rows_after(lines, " Pattern Angle  Amplitude dB", [12, 13])
    angles = abscissae(start, step, len(rows))
    levels = lit.angular_pattern(angles, frequency, unit, normalized)
    assert [fixed(a, 12, 4) + fixed(level, 13, 2)
            for a, level in zip(angles, levels)] == rows


@pytest.fixture(scope="module")
def typical():
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    return design.illuminate(ringfocus.CosineFeed(60, 10))


@pytest.mark.parametrize("code, unit", [(1, "in"), (2, "ft"), (3, "mm")])
def test_units_match_the_dialogs_codes(run_dialog, typical, code, unit):
    # An absolute pattern of the typical design in another unit.
    lines = run_dialog([8, 20, 3, 0.6, *["n"] * 5, "y", "60 10", "n", "y", 300,
                        code, "0 2 0.25", "n", "n", "n", "n", 0, 0])
    directivity = typical.directivity_db(300, unit)
    assert (" Directivity:         " + fixed(directivity, 9, 2)
            + " dB without diffraction loss") in lines
    rows = rows_after(lines, " Pattern Angle  Amplitude dB", [12, 13])
    angles = abscissae(0, 0.25, 9)
    levels = typical.angular_pattern(angles, 300, unit, normalized=False)
    assert [fixed(a, 12, 4) + fixed(x, 13, 2)
            for a, x in zip(angles, levels)] == rows


def test_directivity_is_the_full_circle_plus_losses(typical):
    # 10 log10((pi D / wavelength)^2) + spillover + taper, D = 20 m at 10 GHz.
    wavelength = 0.2997925 / 10
    expected = (20 * math.log10(math.pi * 20 / wavelength)
                + typical.spillover_db + typical.taper_db)
    assert typical.directivity_db(10) == pytest.approx(expected, abs=1e-3)
    # Absolute levels are the directivity plus the normalised ones.
    angles = np.array([0.0, 0.1, 0.3])
    absolute = typical.angular_pattern(angles, 10, normalized=False)
    relative = typical.angular_pattern(angles, 10)
    assert absolute == pytest.approx(typical.directivity_db(10) + relative,
                                     abs=1e-4)


def test_aperture_distribution(typical):
    radii, amplitude = typical.radii, typical.amplitude
    assert radii.shape == amplitude.shape == (201,)
    assert radii[0] == 0 and radii[-1] == pytest.approx(10, abs=1e-5)
    assert amplitude.max() == 1
    # No ray reaches the centre shadowed by the subreflector (Ds/2 = 1.5).
    assert np.all(amplitude[radii < 1.4] == 0)


@pytest.mark.parametrize("shape", [(0,), (1,), (100000,), (10, 10)])
def test_patterns_keep_their_shape(typical, shape):
    angles = np.linspace(0, 30, math.prod(shape)).reshape(shape)
    for levels in (typical.angular_pattern(angles, 10),
                   typical.u_pattern(angles / 10)):
        assert levels.shape == shape
        if angles.size:
            i = angles.size // 3
            assert np.isfinite(levels).all()
    if angles.size:
        one = typical.angular_pattern(angles.flat[i:i + 1], 10)
        assert one[0] == typical.angular_pattern(angles, 10).flat[i]


def test_threads_give_the_same_pattern(typical, monkeypatch):
    angles = np.linspace(-20, 20, 100001)
    results = []
    for threads in ("1", "3", "16"):
        monkeypatch.setenv("RINGFOCUS_THREADS", threads)
        results.append(typical.angular_pattern(angles, 10))
    assert all(np.array_equal(results[0], r) for r in results[1:])


@pytest.mark.parametrize("call, message", [
    (lambda lit: lit.angular_pattern([0, math.nan], 10), "must be finite"),
    (lambda lit: lit.angular_pattern([math.inf], 10), "must be finite"),
    (lambda lit: lit.u_pattern([1e39]), "must be finite"),
    (lambda lit: lit.angular_pattern([0], 0), "Frequency must be positive"),
    (lambda lit: lit.angular_pattern([0], math.nan),
     "Frequency must be positive"),
    (lambda lit: lit.directivity_db(-1), "Frequency must be positive"),
    (lambda lit: lit.directivity_db(10, "cm"), "unit must be in, ft, mm or m"),
    (lambda lit: lit.directivity_db(12e9),
     "Frequency must be between 0.1 and 3000 GHz"),
    (lambda lit: lit.angular_pattern([0], 3001),
     "Frequency must be between 0.1 and 3000 GHz"),
])
def test_refusals(typical, call, message):
    with pytest.raises(ValueError, match=message):
        call(typical)


@pytest.mark.parametrize("feed, message", [
    ((0, 10), "Beamwidth must be between 0 and 360"),
    ((360, 10), "Beamwidth must be between 0 and 360"),
    ((math.nan, 10), "Beamwidth must be between 0 and 360"),
    ((60, math.inf), "level must be finite"),
])
def test_feed_refusals(feed, message):
    with pytest.raises(ValueError, match=message):
        ringfocus.CosineFeed(*feed)


# The accurate losses against the dialog's: the same physics without the
# dialog's aperture sampling, whose taper error grows below f/D 0.3.
@pytest.mark.parametrize("inputs, feed", [
    ((8, 20, 3, 0.6), (60, 10)), ((6, 16, 4, 0.35), (140, 12)),
    ((8, 20, 2.3, 0.88), (60, 10)), ((8, 20, 1.5, 0.2), (60, 10)),
])
def test_accurate_losses_agree_with_the_dialogs(inputs, feed):
    accurate = ringfocus.Design(*inputs).illuminate(ringfocus.CosineFeed(*feed))
    dialog = ringfocus.Design(*inputs, numbers="dialog").illuminate(
        ringfocus.CosineFeed(*feed))
    assert accurate.spillover_db == pytest.approx(dialog.spillover_db,
                                                  abs=1e-4)
    assert accurate.taper_db == pytest.approx(
        dialog.taper_db, abs=0.003 if inputs[3] >= 0.3 else 0.020)


# The gain is the directivity less the surface loss of Ruze's formula,
# checked here at an rms of a twentieth of a wavelength: (4 pi / 20)^2
# nepers of power, 1.7146 dB.
def test_gain_includes_the_surface_loss():
    lit = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6).illuminate(
        ringfocus.CosineFeed(60, 10))
    wavelength = 299792458 / 10e9
    assert lit.gain_dbi(10) == pytest.approx(lit.directivity_db(10), abs=1e-9)
    loss = 10 * math.log10(math.e) * (4 * math.pi / 20) ** 2
    assert lit.gain_dbi(10, wavelength / 20) == pytest.approx(
        lit.directivity_db(10) - loss, abs=5e-5)
    in_mm = ringfocus.Design(8000, 20000, 3000, effective_f_over_d=0.6)
    lit_mm = in_mm.illuminate(ringfocus.CosineFeed(60, 10))
    assert lit_mm.gain_dbi(10, 1000 * wavelength / 20, unit="mm") == \
        pytest.approx(lit.directivity_db(10) - loss, abs=5e-5)
    with pytest.raises(ValueError, match="surface_rms"):
        lit.gain_dbi(10, -1e-3)
