"""Hostile arguments to the analysis calls: each is refused with a
ValueError in the module's words, never answered with a number that is not
one, an internal library's text or a file of a cut-off range; and every
long call stops when the interpreter is interrupted."""
import math
import os
import signal
import threading

import numpy as np
import pytest

import ringfocus

FEED = ringfocus.CosineFeed(60, 10)
LIGHT = 0.299792458  # metres per nanosecond


@pytest.fixture(scope="module")
def typical():
    """The typical design (Ds 3 m) by physical optics at 2 GHz (Ds 20
    wavelengths) and by the 3-D trace at 2 GHz."""
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    return (design,
            design.illuminate(FEED, analysis="physical-optics",
                              frequency_ghz=2),
            design.perturbed(FEED, 2))


def huge_focal_length():
    return ringfocus.Design(1e20, 20, 3, effective_f_over_d=0.6)


def po(design, ghz):
    return design.illuminate(FEED, analysis="physical-optics",
                             frequency_ghz=ghz)


# (what, call, the refusal's words)
REFUSED = [
    ("cut past the back below 0", lambda d, lit, p: lit.cut("E", [-181]),
     "-180 and 180"),
    ("cut past the back", lambda d, lit, p: lit.cut("H", [200]),
     "-180 and 180"),
    ("cut of too many angles",
     lambda d, lit, p: lit.cut("E", np.zeros(1000001)), "1000000 angles"),
    ("physical optics of F 1e20",
     lambda d, lit, p: po(huge_focal_length(), 2), "not finite"),
    ("geometrical optics of F 1e20",
     lambda d, lit, p: huge_focal_length().illuminate(FEED), "not finite"),
    ("physical optics with a feed that lights no subreflector",
     lambda d, lit, p: d.illuminate(ringfocus.CosineFeed(3, 16.7),
                                    analysis="physical-optics",
                                    frequency_ghz=2), "feed's power"),
    ("a gain for a surface error of a wavelength",
     lambda d, lit, p: lit.gain_dbi(2, 0.15), "quarter wavelength"),
    ("physical optics, F 1e4 at 10 GHz",
     lambda d, lit, p: po(ringfocus.Design(1e4, 20, 3,
                                           effective_f_over_d=0.6), 10),
     "not finite|focal length"),
    ("physical optics, F 100 (3336 wavelengths) at 10 GHz",
     lambda d, lit, p: po(ringfocus.Design(100, 20, 3,
                                           effective_f_over_d=0.6), 10),
     "focal length"),
    ("physical optics of Ds 3 wavelengths",
     lambda d, lit, p: po(d, 3 * LIGHT / 3), "8 wavelengths"),
    ("physical optics of Ds 7.9 wavelengths",
     lambda d, lit, p: po(d, 7.9 * LIGHT / 3), "8 wavelengths"),
    ("3-D trace of F 1e20",
     lambda d, lit, p: huge_focal_length().perturbed(FEED, 2),
     "not finite|not a design"),
    # Seconds of a trace that converges on nothing, before.
    ("3-D trace of dimensions that are no design",
     lambda d, lit, p: ringfocus.Design(10.86, 15.91, 1e-7,
                                        effective_f_over_d=1e-7)
     .perturbed(FEED, 18.6), "not a design"),
    ("a feed 9e18 dB down at its edge",
     lambda d, lit, p: ringfocus.Design(11.94, 25.52, 3.12,
                                        effective_f_over_d=0.75)
     .illuminate(ringfocus.CosineFeed(50, -9.223372036854776e18)),
     "not finite"),
    ("subreflector moved 2 m sideways",
     lambda d, lit, p: d.perturbed(FEED, 2, subreflector_offset=(2, 0, 0)),
     "not finite|no ray"),
    ("cut file past 180 by overflow",
     lambda d, lit, p: p.write_cut("x.cut", [0], 1e308, 1e308, 3),
     "theta_start"),
    ("cut file whose last angle is past 180",
     lambda d, lit, p: p.write_cut("x.cut", [0], 0, 1, 182), "count - 1"),
    ("cut at theta 1e300", lambda d, lit, p: p.cut(0, [1e300]), "theta_deg"),
    ("cut at theta 181", lambda d, lit, p: p.cut(0, [181.0]), "theta_deg"),
    ("cut at phi 1e300", lambda d, lit, p: p.cut(1e300, [0.0]), "phi_deg"),
    ("pattern at theta -200",
     lambda d, lit, p: p.pattern([-200.0], [0.0]), "theta_deg"),
    ("3-D cut of too many angles",
     lambda d, lit, p: p.cut(0, np.zeros(1000001)), "1000000 angles"),
]


@pytest.mark.parametrize("what,call,words", REFUSED,
                         ids=[case[0] for case in REFUSED])
def test_hostile_calls_are_refused(typical, tmp_path, monkeypatch, what,
                                   call, words):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(ValueError, match=words):
        call(*typical)
    assert list(tmp_path.iterdir()) == []


def test_the_edges_of_each_range_are_taken(typical, tmp_path):
    design, lit, perturbed = typical
    levels = lit.cut("E", [0.0, 90.0, 180.0])
    assert np.all(np.isfinite(levels)) and levels[0] == pytest.approx(0.0)
    # The 3-D trace's edges are those its aperture's sampling holds.
    edge = math.floor(perturbed.max_theta_deg * 100) / 100
    assert np.all(np.isfinite(perturbed.cut(0, [-edge, edge])))
    path = tmp_path / "edge.cut"
    perturbed.write_cut(path, [0, 90], -edge, edge / 90, 181)
    assert "nan" not in path.read_text().lower()
    # 8 wavelengths across the subreflector is the least physical optics
    # takes; every number it gives there is finite.
    edge = po(design, 8.0001 * LIGHT / 3)
    for value in (edge.spillover_db, edge.taper_db, edge.diffraction_db,
                  edge.crosspol_db, edge.directivity_db(8.0001 * LIGHT / 3)):
        assert np.isfinite(value)


# Calls of 20 s and more on this machine's cores, each started and
# interrupted 0.2 s in, as Ctrl-C would.
LONG = [
    ("physical optics at the reach limit",
     lambda d, lit, p: po(ringfocus.Design(8, 20, 3, effective_f_over_d=0.6),
                          449 * LIGHT / 3)),
    ("a physical-optics cut of a million angles",
     lambda d, lit, p: lit.cut("E", np.linspace(0, 180, 1000000))),
    ("a 3-D cut of a million angles",
     lambda d, lit, p: p.cut(0, np.linspace(-1, 1, 1000000) *
                             p.max_theta_deg)),
    ("a 3-D pattern of a million angles",
     lambda d, lit, p: p.pattern(np.linspace(-1, 1, 1000) * p.max_theta_deg,
                                 np.linspace(0, 360 - 0.36, 1000) - 180)),
    ("a cut file of a million angles",
     lambda d, lit, p: p.write_cut("long.cut", [0], -p.max_theta_deg,
                                   2 * p.max_theta_deg / 1e6, 1000000)),
]


@pytest.mark.parametrize("what,call", LONG, ids=[case[0] for case in LONG])
def test_long_calls_stop_when_interrupted(typical, tmp_path, monkeypatch,
                                          what, call):
    monkeypatch.chdir(tmp_path)
    timer = threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            call(*typical)
    finally:
        timer.cancel()
    assert list(tmp_path.iterdir()) == []
