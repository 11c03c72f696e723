"""Feeds that follow the frequency, with phase: the corrugated horn against
the closed form of its flat aperture, the Gaussian beam against its
transform, a measured feed's cut file against the field it was written
from, and each lighting a design."""
import math

import numpy as np
import pytest

import ringfocus

C = 0.299792458  # metres per nanosecond: the wavelength at 1 GHz


def j0(x):
    """Bessel J0 by its integral (1/pi) int_0^pi cos(x sin t) dt, whose
    periodic integrand the trapezoid rule integrates to round-off."""
    t = np.linspace(0, np.pi, 401)
    v = np.cos(np.multiply.outer(np.asarray(x), np.sin(t)))
    return (v.sum(axis=-1) - 0.5 * (v[..., 0] + v[..., -1])) / 400


def test_flat_horn_radiates_the_closed_form():
    ghz = 10.0
    wavelength = C / ghz
    horn = ringfocus.CorrugatedHorn(5 * wavelength, 0.0)
    theta = np.linspace(0.05, 60, 400)
    level, _ = horn.pattern(theta, frequency_ghz=ghz)
    ka = 2 * math.pi / wavelength * 2.5 * wavelength
    u = ka * np.sin(np.radians(theta))
    closed = j0(u) / (1 - (u / 2.404825557695773) ** 2) * (
        1 + np.cos(np.radians(theta))) / 2
    expected = 20 * np.log10(np.abs(closed))
    above = expected > -30
    assert above.sum() > 100
    assert np.max(np.abs(level[above] - expected[above])) < 0.01
    # Equal planes, no cross-polar field in the balanced limit.
    h, _ = horn.pattern(theta, frequency_ghz=ghz, plane="H")
    assert np.max(np.abs(h - level)) < 1e-9
    cross, _ = horn.pattern(theta, frequency_ghz=ghz, plane="45",
                            crosspol=True)
    assert np.all(cross < -200)


def test_horn_follows_the_frequency():
    horn = ringfocus.CorrugatedHorn(0.06, 12.0)
    widths = []
    for ghz in (10.7, 11.7, 12.75):
        level, _ = horn.pattern(np.arange(0, 90, 0.05), frequency_ghz=ghz)
        widths.append(2 * np.arange(0, 90, 0.05)[np.argmax(level < -10)])
        # A flared horn's phase centre lies behind its aperture.
        assert horn.phase_centre(ghz) < 0
    assert widths[0] > widths[1] > widths[2]
    with pytest.raises(ValueError, match="frequency_ghz is needed"):
        horn.pattern([0, 10])


def test_gaussian_beam_is_its_waists_transform_about_its_waist():
    ghz, w0, z0 = 12.0, 0.02, -0.05
    k = 2 * math.pi / (C / ghz)
    beam = ringfocus.GaussianBeamFeed(w0, z0)
    theta = np.linspace(0, 40, 81)
    level, phase = beam.pattern(theta, frequency_ghz=ghz)
    t = np.radians(theta)
    expected = 20 * np.log10((1 + np.cos(t)) / 2 *
                             np.exp(-(k * w0 * np.sin(t) / 2) ** 2))
    assert np.max(np.abs(level - expected)) < 1e-9
    turn = np.degrees(k * z0 * (np.cos(t) - 1))
    assert np.max(np.abs(np.remainder(phase - phase[0] - turn + 180, 360)
                         - 180)) < 1e-6
    # Its phase centre is its waist.
    assert beam.phase_centre(ghz) == pytest.approx(z0, abs=C / ghz / 100)


def write_cut(path, field, step=0.05, diagonal=False):
    """A polar cut file (co- and cross-polar) of field(theta_rad) in the
    planes at phi 0, 90 and, when asked, 45 degrees."""
    count = int(round(180 / step)) + 1
    lines = []
    for phi in (0, 90) + ((45,) if diagonal else ()):
        lines.append("feed")
        lines.append(f" 0 {step} {count} {phi} 3 1 2")
        for i in range(count):
            v = field(math.radians(i * step))
            lines.append(f" {v.real:.16e} {v.imag:.16e} 0 0")
    path.write_text("\n".join(lines) + "\n")


def cos_n(n, phase=0.0):
    return lambda t: math.cos(t / 2) ** n * complex(
        math.cos(phase * (1 - math.cos(t))), math.sin(phase * (1 - math.cos(t))))


def test_cut_file_feed_gives_back_its_field(tmp_path):
    path = tmp_path / "a.cut"
    write_cut(path, cos_n(20, phase=1.2), step=0.5)
    feed = ringfocus.CutFileFeed(str(path))
    theta = np.arange(0, 60, 0.5)
    level, phase = feed.pattern(theta, plane="H")
    t = np.radians(theta)
    assert np.max(np.abs(level - 20 * 20 * np.log10(np.cos(t / 2)))) < 1e-9
    assert np.max(np.abs(phase - np.degrees(1.2 * (1 - np.cos(t))))) < 1e-9
    with pytest.raises(ValueError, match="45-degree"):
        feed.pattern(theta, plane="45")
    # One file per frequency: the nearest is used.
    other = tmp_path / "b.cut"
    write_cut(other, cos_n(30), step=0.5)
    band = ringfocus.CutFileFeed({10.7: str(path), 12.75: str(other)})
    low, _ = band.pattern([30.0], frequency_ghz=11.0)
    high, _ = band.pattern([30.0], frequency_ghz=12.5)
    assert low[0] == pytest.approx(level[60], abs=1e-9)
    assert high[0] == pytest.approx(30 * 20 * math.log10(math.cos(
        math.radians(15))), abs=1e-9)


def test_cut_file_refusals_name_the_file(tmp_path):
    bad = tmp_path / "bad.cut"
    bad.write_text("title\n 0 1 2 0 3 1 2\n 1 0 0 0\n")
    with pytest.raises(ValueError, match="bad.cut"):
        ringfocus.CutFileFeed(str(bad))
    with pytest.raises(ValueError, match="missing.cut"):
        ringfocus.CutFileFeed(str(tmp_path / "missing.cut"))
    # A NUL would end the name the system sees: refused as open() does,
    # whether the path stands alone or in a band's dict.
    for files in (str(bad) + "\0x", {10.7: str(bad) + "\0x"}):
        with pytest.raises(ValueError, match="embedded null byte"):
            ringfocus.CutFileFeed(files)
    # Path objects and bytes name the same file.
    for name in (bad, bytes(bad)):
        with pytest.raises(ValueError, match="bad.cut"):
            ringfocus.CutFileFeed(name)


def test_a_measured_cos_n_feed_lights_a_design_as_the_cosine_feed(tmp_path):
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    n = -0.5 * math.log(10) / math.log(math.cos(math.radians(15)))
    path = tmp_path / "cos.cut"
    write_cut(path, cos_n(n))
    measured = design.illuminate(ringfocus.CutFileFeed(str(path)),
                                 frequency_ghz=10.0)
    named = design.illuminate(ringfocus.CosineFeed(60, -10))
    assert measured.spillover_db == pytest.approx(named.spillover_db,
                                                  abs=1e-4)
    assert measured.taper_db == pytest.approx(named.taper_db, abs=1e-4)
    assert measured.phase_db == pytest.approx(0, abs=1e-6)
    assert named.phase_db == 0 and named.feed_phase_centre is None


def test_horn_lights_a_design_at_its_frequency():
    design = ringfocus.Design(0.9, 2.4, 0.29, effective_f_over_d=0.9)
    horn = ringfocus.CorrugatedHorn(0.06, 12.0, reference_frequency_ghz=11.7)
    at_ref = design.illuminate(horn, frequency_ghz=11.7)
    off = design.illuminate(horn, frequency_ghz=12.75)
    assert at_ref.feed_phase_centre < 0
    assert at_ref.feed_defocus == 0
    assert off.feed_defocus != 0
    assert off.phase_db < at_ref.phase_db <= 0
    assert at_ref.gain_dbi(11.7) < off.gain_dbi(12.75)
    with pytest.raises(ValueError, match="illuminate again"):
        off.gain_dbi(11.7)
    with pytest.raises(ValueError, match="give frequency_ghz"):
        design.illuminate(horn)


def test_study_takes_a_horn_as_illuminate_does():
    horn = ringfocus.CorrugatedHorn(0.06, 12.0)
    keys = dict(diameter=2.4, frequency_ghz=11.7, focal_length=0.9,
                subreflector_diameter=0.29, effective_f_over_d=0.9)
    best = ringfocus.study(horn, **keys)["best"]
    lit = ringfocus.Design(0.9, 2.4, 0.29, effective_f_over_d=0.9).illuminate(
        horn, frequency_ghz=11.7)
    # The study's numbers are single precision.
    assert best["spillover_db"] == pytest.approx(lit.spillover_db, abs=1e-6)
    assert best["taper_db"] == pytest.approx(lit.taper_db, abs=1e-6)
    assert best["total_db"] == pytest.approx(
        lit.spillover_db + lit.taper_db + lit.phase_db, abs=1e-5)
    with pytest.raises(ValueError, match="give the feed in m"):
        ringfocus.study(ringfocus.CorrugatedHorn(60, 12.0, "mm"), **keys)


def test_radiation_takes_a_horn_at_its_frequency():
    design = ringfocus.Design(0.9, 2.4, 0.29, effective_f_over_d=0.9)
    horn = ringfocus.CorrugatedHorn(0.06, 12.0)
    sphere = design.radiation(horn, frequency_ghz=11.7, hub="absorbing")
    po = design.illuminate(horn, analysis="physical-optics",
                           frequency_ghz=11.7)
    # On the axis the sphere's field is the main reflector's beam.
    assert sphere.gain_dbi(np.array([0.0]), np.array([0.0]))[0] == \
        pytest.approx(po.directivity_db(11.7), abs=0.05)


def test_feeds_travel_and_compare_by_their_arguments(tmp_path):
    import copy
    import pickle
    path = tmp_path / "a.cut"
    write_cut(path, cos_n(20), step=1.0)
    feeds = [ringfocus.CorrugatedHorn(0.06, 12.0),
             ringfocus.GaussianBeamFeed(beamwidth=60, level=-10,
                                        frequency_ghz=12.0),
             ringfocus.CutFileFeed({12.0: str(path)}, aperture_diameter=0.05)]
    others = [ringfocus.CorrugatedHorn(0.06, 13.0),
              ringfocus.GaussianBeamFeed(0.02),
              ringfocus.CutFileFeed(str(path))]
    for feed, other in zip(feeds, others):
        for twin in (pickle.loads(pickle.dumps(feed)), copy.deepcopy(feed),
                     eval(repr(feed), {**vars(ringfocus)})):
            assert twin == feed and hash(twin) == hash(feed)
            assert np.array_equal(twin.pattern([0, 20], frequency_ghz=12.0),
                                  feed.pattern([0, 20], frequency_ghz=12.0))
        assert feed != other


def test_study_over_a_band_chooses_by_its_rule():
    horn = ringfocus.CorrugatedHorn(0.06, 12.0)
    keys = dict(diameter=2.4, focal_length=0.9, effective_f_over_d=0.9,
                subreflector_diameter=(0.24, 0.34, 0.02))
    band = [10.7, 11.7, 12.75]
    worst = ringfocus.study(horn, frequencies_ghz=band, **keys)
    mean = ringfocus.study(horn, frequencies_ghz=band, band_rule="mean",
                           **keys)
    for result, rule in ((worst, min), (mean, None)):
        totals = [f["total_db"] for f in result["chosen_band"]]
        assert [f["frequency_ghz"] for f in result["chosen_band"]] == \
            pytest.approx(band)
        expected = rule(totals) if rule else 10 * math.log10(
            sum(10 ** (t / 10) for t in totals) / 3)
        assert result["refined_best"]["total_db"] == pytest.approx(
            expected, abs=1e-5)
    one = ringfocus.study(horn, frequencies_ghz=[11.7], **keys)
    single = ringfocus.study(horn, frequency_ghz=11.7, **keys)
    assert one["refined_best"] == single["refined_best"]
    with pytest.raises(ValueError, match="not both"):
        ringfocus.study(horn, frequencies_ghz=band, frequency_ghz=11.7,
                        **keys)


def test_study_band_by_range_is_the_list_of_its_decimals():
    keys = dict(diameter=2.4, focal_length=0.9, effective_f_over_d=0.9,
                subreflector_diameter=0.3, surface_rms=0.0002)
    feed = ringfocus.CosineFeed(60, 10)
    listed = ringfocus.study(feed, frequencies_ghz=[10.7, 11.2, 11.7, 12.2], **keys)
    for given in ((10.7, 12.2, 0.5), {"from": 10.7, "to": 12.2, "step": 0.5}):
        ranged = ringfocus.study(feed, frequencies_ghz=given, **keys)
        assert ranged["chosen_band"] == listed["chosen_band"]
        assert ranged["refined_best"] == listed["refined_best"]
    as_array = ringfocus.study(feed, frequencies_ghz=np.array([10.7, 11.2, 11.7,
                                                         12.2]), **keys)
    assert as_array["chosen_band"] == listed["chosen_band"]
    for given, error, message in (
            ((10.0, 12.0), ValueError, "must be a number, a list"),
            ((10.0, 12.0, 0.0), ValueError, "step must be positive"),
            ((12.0, 10.0, 1.0), ValueError, "empty range"),
            ((10.0, 20.0, 0.001), ValueError, "more than 100 frequencies"),
            (list(np.linspace(10, 20, 101)), ValueError,
             "more than 100 frequencies"),
            ([], TypeError, "list of frequencies in GHz or a range"),
            ("10.7", TypeError, "list of frequencies in GHz or a range"),
            ((10.0, "12", 1.0), TypeError, "frequencies_ghz.to"),
    ):
        with pytest.raises(error, match=message):
            ringfocus.study(feed, frequencies_ghz=given, **keys)
