"""Design.perturbed: the design built imperfectly, its gain, squint,
blockage, cuts and cut files."""
import math

import numpy as np
import pytest

import ringfocus

# 2 GHz keeps the typical design at 133 wavelengths: quick, and beamwidths
# wide enough to see the squint against.
FREQUENCY = 2.0
WAVELENGTH = 0.2997925 / FREQUENCY


@pytest.fixture(scope="module")
def typical():
    return ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)


@pytest.fixture(scope="module")
def feed():
    return ringfocus.CosineFeed(60, 10)


def test_perfect_antenna_has_no_loss_or_squint(typical, feed):
    p = typical.perturbed(feed, FREQUENCY)
    assert p.gain_loss_db == pytest.approx(0, abs=1e-9)
    assert p.squint_deg < 1e-9
    assert p.blockage_db == 0
    # The uniform aperture's 70 lambda / D degrees, widened by the taper.
    assert 70 * WAVELENGTH / 20 < p.beamwidth_deg < 1.3 * 70 * WAVELENGTH / 20
    # Gain below that of the uniformly lit disc, above half of it.
    uniform = 10 * math.log10((math.pi * 20 / WAVELENGTH) ** 2)
    assert uniform - 3 < p.directivity_db < uniform
    assert p.cut(0, np.array([0.0]))[0] == pytest.approx(0, abs=1e-9)


def test_moves_in_the_design_unit_squint_the_beam_in_their_plane(typical, feed):
    metres = typical.perturbed(feed, FREQUENCY, subreflector_offset=(0, 0.5 * WAVELENGTH, 0))
    millimetres = ringfocus.Design(8000, 20000, 3000, effective_f_over_d=0.6).perturbed(
        feed, FREQUENCY, unit="mm", subreflector_offset=(0, 500 * WAVELENGTH, 0))
    assert metres.squint_deg > 0.1 * metres.beamwidth_deg
    assert abs(math.sin(math.radians(metres.squint_phi_deg))) == pytest.approx(1, abs=1e-6)
    assert millimetres.squint_deg == pytest.approx(metres.squint_deg, rel=1e-4)
    assert millimetres.gain_loss_db == pytest.approx(metres.gain_loss_db, abs=1e-4)
    assert metres.gain_loss_db < 0


def test_struts_cost_gain(typical, feed):
    p = typical.perturbed(feed, FREQUENCY, struts=(4, 0.1, 6))
    assert -0.3 < p.blockage_db < -0.01
    assert p.gain_loss_db == pytest.approx(p.blockage_db, abs=1e-6)
    # The first sidelobe: the highest of the two maxima next past the main
    # lobe's first nulls, in the cut's own samples.
    theta = np.linspace(-8, 8, 641) * p.beamwidth_deg
    cut = p.cut(90, theta)
    sides = []
    for step in (-1, 1):
        i = int(np.argmax(cut))
        while cut[i + step] < cut[i]:
            i += step
        lobe = cut[i:i + 80 * step:step]
        sides.append(lobe.max() - cut.max())
    assert p.first_sidelobe_db(90) == pytest.approx(max(sides), abs=1e-9)
    assert -30 < max(sides) < -12


def test_sidelobe_of_a_squinted_beam_is_in_the_cut_through_its_peak(typical, feed):
    """A feed moved 2 wavelengths across squints the beam out of the
    phi = 90 cut through the axis, which then runs along the main beam's
    flank; the sidelobe is looked for in the cut through the peak."""
    p = typical.perturbed(feed, FREQUENCY, feed_offset=(2 * WAVELENGTH, 0, 0))
    assert p.squint_deg > p.beamwidth_deg
    flank = p.cut(90, np.linspace(-8, 8, 641) * p.beamwidth_deg)
    assert flank.max() < p.gain_loss_db - 3  # the peak is not in that cut
    perfect = typical.perturbed(feed, FREQUENCY).first_sidelobe_db(90)
    assert perfect - 0.01 < p.first_sidelobe_db(90) < -12


def test_cut_file_holds_the_gain_of_each_angle(typical, feed, tmp_path):
    p = typical.perturbed(feed, FREQUENCY, feed_offset=(WAVELENGTH, 0, 0),
                          subreflector_tilt=(0.1, 0))
    path = tmp_path / "pattern.cut"
    p.write_cut(path, [0, 90], -2.0, 0.5, 9)
    lines = path.read_bytes().decode("ascii").split("\r\n")
    assert lines[-1] == ""
    assert len(lines) == 2 * (2 + 9) + 1
    head = lines[1].split()
    assert [float(head[0]), float(head[1]), int(head[2]), float(head[3])] == [-2.0, 0.5, 9, 0.0]
    assert head[4:] == ["3", "1", "2"]
    thetas = -2.0 + 0.5 * np.arange(9)
    for block, phi in enumerate([0, 90]):
        rows = np.array([[float(v) for v in lines[block * 11 + 2 + i].split()]
                         for i in range(9)])
        gain = 10 * np.log10(rows[:, 0] ** 2 + rows[:, 1] ** 2 + rows[:, 2] ** 2 + rows[:, 3] ** 2)
        expected = p.cut(phi, thetas) + p.unperturbed_directivity_db
        np.testing.assert_allclose(gain, expected, atol=1e-9)
    csv = tmp_path / "pattern.csv"
    p.write_cut(csv, [45], 0.0, 0.25, 3)
    rows = csv.read_text().splitlines()
    assert rows[0] == "phi_deg,theta_deg,gain_db,co_re,co_im,cross_re,cross_im"
    assert [float(v) for v in rows[2].split(",")[:2]] == [45, 0.25]


def test_tilted_feed_spills_more_and_loses_gain(typical, feed):
    straight = typical.perturbed(feed, FREQUENCY)
    tilted = typical.perturbed(feed, FREQUENCY, feed_tilt=(0, 5))
    assert tilted.spillover_db < straight.spillover_db
    assert tilted.gain_loss_db < 0


def test_pattern_grid_agrees_with_its_cuts(typical, feed):
    p = typical.perturbed(feed, FREQUENCY, feed_offset=(0, WAVELENGTH, 0))
    thetas = np.array([0.0, 0.2, 0.4])
    grid = p.pattern(thetas, np.array([0.0, 30.0]))
    assert grid.shape == (3, 2)
    np.testing.assert_array_equal(grid[:, 1], p.cut(30.0, thetas))


# The study's rules in the module's words: the 20 m dish has its
# subreflector's rim at 1.5 m.
@pytest.mark.parametrize("keys, message", [
    ({"frequency_ghz": 0}, "Frequency must be positive"),
    ({"frequency_ghz": 12e9}, "Frequency must be between 0.1 and 3000 GHz"),
    ({"frequency_ghz": 0.09}, "Frequency must be between 0.1 and 3000 GHz"),
    ({"struts": (2.5, 0.1, 6)}, "Strut count must be a whole number 0 to 64"),
    ({"struts": (65, 0.1, 6)}, "Strut count must be a whole number 0 to 64"),
    ({"struts": (4, -0.1, 6)}, "Strut width must be positive"),
    ({"struts": (0, -0.1, 6)}, "Strut width must not be negative"),
    ({"struts": (4, 20, 10)},
     r"Strut width must be less than the main diameter \(20\)"),
    ({"struts": (4, 30, 10)}, "less than the main diameter"),
    ({"struts": (4, 100, 10)}, "less than the main diameter"),
    ({"struts": (4, 5, 6)},
     r"Strut width must be less than the strut's length from the "
     r"subreflector's rim to its foot \(4.5\)"),
    ({"struts": (4, 0.1, 0.5)},
     r"Strut foot radius must lie outside the subreflector's rim "
     r"\(radius 1.5\)"),
    ({"struts": (4, 0.1, 10.5)},
     r"Strut foot radius must lie within the main reflector's rim "
     r"\(radius 10\)"),
    ({"feed_offset": (2.01, 0, 0)},
     "Offsets must be at most 0.1 times the main diameter"),
    ({"subreflector_offset": (0, 0, -2.01)}, "0.1 times the main diameter"),
    ({"subreflector_tilt": (0, 20)}, "Tilts must be within 10 degrees"),
    ({"feed_tilt": (-11, 0)}, "Tilts must be within 10 degrees"),
    ({"feed_offset": (math.nan, 0, 0)}, "finite"),
    ({"unit": "yd"}, "unit must be in, ft, mm or m"),
])
def test_refusals(typical, feed, keys, message):
    arguments = {"frequency_ghz": FREQUENCY, **keys}
    with pytest.raises(ValueError, match=message):
        typical.perturbed(feed, **arguments)


def test_grids_and_files_are_bounded(typical, feed, tmp_path):
    p = typical.perturbed(feed, FREQUENCY)
    with pytest.raises(ValueError, match="1000000"):
        p.pattern(np.zeros(2000), np.zeros(1000))
    with pytest.raises(ValueError, match="1000000"):
        p.write_cut(tmp_path / "x.cut", np.zeros(2), 0.0, 1.0, 600000)
    with pytest.raises(ValueError, match="ticra"):
        p.write_cut(tmp_path / "x.cut", [0], 0.0, 1.0, 3, format="nec")


def cos_half_angle_levels(beamwidth, level, angles):
    """Levels of cos^n(θ/2), |level| dB down at half the beamwidth."""
    n = -abs(level) / (20 * math.log10(math.cos(math.radians(beamwidth) / 4)))
    with np.errstate(divide="ignore"):
        levels = 20 * n * np.log10(np.cos(np.radians(angles) / 2))
    return np.maximum(levels, -100)


# A narrower H-plane tapers the aperture more across y, so the beam is
# wider in the phi = 90 cut than in the phi = 0 cut; swapping the table's
# columns swaps the cuts. A table of two equal planes is the one plane.
def test_a_two_plane_table_lights_each_plane_as_given(typical):
    angles = np.linspace(0, 180, 361)
    broad = cos_half_angle_levels(90, 10, angles)
    narrow = cos_half_angle_levels(50, 10, angles)
    one = typical.perturbed(ringfocus.TabulatedFeed(angles, broad), FREQUENCY)
    theta = np.array([0.4, 0.6, 0.8]) * one.beamwidth_deg
    e_narrow = typical.perturbed(
        ringfocus.TabulatedFeed(angles, narrow, broad), FREQUENCY)
    h_narrow = typical.perturbed(
        ringfocus.TabulatedFeed(angles, broad, narrow), FREQUENCY)
    assert np.all(h_narrow.cut(90, theta) > h_narrow.cut(0, theta) + 0.05)
    assert np.all(e_narrow.cut(0, theta) > e_narrow.cut(90, theta) + 0.05)
    equal = typical.perturbed(
        ringfocus.TabulatedFeed(angles, broad, broad), FREQUENCY)
    for phi in (0, 45, 90):
        assert np.array_equal(equal.cut(phi, theta), one.cut(phi, theta))


def test_angles_beyond_the_sampling_are_refused_with_the_range(typical, feed,
                                                               tmp_path):
    p = typical.perturbed(feed, FREQUENCY, feed_offset=(0.01, 0, 0))
    limit = p.max_theta_deg
    # The aperture's samples land about 2.5 wavelengths apart at 2 GHz:
    # sin(limit) = 0.6 / 2.5, less the squint.
    assert 10 < limit < 16
    shown = math.floor(limit * 100) / 100
    words = (rf"theta_deg must be within \+-{shown:.2f} degrees of the axis"
             r".*Design\.radiation")
    for theta in (limit + 0.01, -limit - 0.01, 90.0, 180.0):
        with pytest.raises(ValueError, match=words):
            p.cut(0, theta)
        with pytest.raises(ValueError, match=words):
            p.pattern(np.array([0.0, theta]), np.array([0.0]))
    path = tmp_path / "wide.cut"
    with pytest.raises(ValueError, match="every theta of the cut must be"):
        p.write_cut(path, [0], 0.0, 1.0, math.ceil(limit) + 2)
    assert not path.exists()
    # The range shown is accepted, either side; the far side of the axis
    # is the plane's other half.
    edge = np.array([-shown, shown])
    assert np.all(np.isfinite(p.cut(30, edge)))
    np.testing.assert_allclose(p.cut(30, -np.array([1.0, 5.0, shown])),
                               p.cut(-150, np.array([1.0, 5.0, shown])),
                               atol=1e-9)
    p.write_cut(path, [0], -shown, shown, 3)
    assert path.exists()
