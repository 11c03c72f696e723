"""Illumination by physical optics: the fractions of the feed's power, the
gain against geometrical optics, the pattern cuts and what is refused."""
import numpy as np
import pytest

import ringfocus


@pytest.fixture(scope="module")
def typical():
    """The typical design at 2 GHz, where Ds is 20 wavelengths."""
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    feed = ringfocus.CosineFeed(60, 10)
    return (design.illuminate(feed),
            design.illuminate(feed, analysis="physical-optics",
                              frequency_ghz=2, unit="m"))


def test_fractions_are_the_feed_power(typical):
    go, po = typical
    f = po.fractions
    assert set(f) == {"missed_subreflector", "past_main_rim", "into_hole",
                      "on_aperture"}
    assert sum(f.values()) == pytest.approx(1.0, abs=5e-3)
    assert all(value > 0 for value in f.values())
    # The power outside the subreflector's cone is the closed form the
    # dialog's spillover prints, up to the rim's diffraction.
    missed_by_rays = 1 - 10 ** (go.spillover_db / 10)
    assert f["missed_subreflector"] == pytest.approx(missed_by_rays, abs=5e-3)
    # The budget counts the feed's spillover as ray optics does, and puts
    # the rest of the flux onto the main reflector in diffraction.
    assert po.spillover_db == pytest.approx(go.spillover_db, abs=1e-4)
    assert 10 ** ((po.spillover_db + po.diffraction_db) / 10) == (
        pytest.approx(f["on_aperture"], rel=1e-9))


def test_gain_is_near_geometrical_optics_less_diffraction(typical):
    go, po = typical
    assert po.analysis == "physical-optics" and go.analysis == (
        "geometrical-optics")
    assert -0.5 < po.diffraction_db < 0
    assert -0.01 < po.crosspol_db <= 0
    assert po.directivity_db(2) == pytest.approx(
        go.directivity_db(2, "m"), abs=0.5)
    assert po.directivity_db(2) < go.directivity_db(2, "m")
    with pytest.raises(ValueError, match="analysed by physical optics at 2 GHz"):
        po.directivity_db(3)


def test_cuts_are_relative_to_boresight(typical):
    _, po = typical
    angles = np.array([[0.0, 0.1], [0.2, 0.4]])
    for plane in ("E", "H", "45"):
        levels = po.cut(plane, angles)
        assert levels.shape == angles.shape
        assert levels[0, 0] == pytest.approx(0.0, abs=1e-9)
        assert np.all(np.diff(levels.ravel()) < 0)
    cross = po.cut("45", [0.1, 0.3], crosspol=True)
    assert np.all(cross < -30)
    with pytest.raises(ValueError, match="45"):
        po.cut("E", [0.1], crosspol=True)
    with pytest.raises(ValueError, match="plane"):
        po.cut("X", [0.1])


def test_what_is_refused(typical):
    go, _ = typical
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    feed = ringfocus.CosineFeed(60, 10)
    with pytest.raises(ValueError, match="frequency_ghz"):
        design.illuminate(feed, analysis="physical-optics")
    with pytest.raises(ValueError, match="analysis"):
        design.illuminate(feed, analysis="moment-method", frequency_ghz=2)
    with pytest.raises(ValueError):
        design.illuminate(feed, analysis="physical-optics", frequency_ghz=-1)
    with pytest.raises(ValueError, match="3000 wavelengths"):
        design.illuminate(feed, analysis="physical-optics",
                          frequency_ghz=100)
    with pytest.raises(ValueError, match="physical optics"):
        go.diffraction_db
    with pytest.raises(ValueError, match="physical optics"):
        go.cut("E", [0.0])


def test_a_two_plane_table_lights_each_plane_as_given():
    # A narrower E-plane tapers the currents more along x, widening the
    # beam in the E-plane cut; swapped columns widen the H-plane cut. Two
    # equal columns are the one-column table.
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    angles = np.linspace(0, 180, 361)

    def levels(beamwidth):
        n = -10 / (20 * np.log10(np.cos(np.radians(beamwidth) / 4)))
        with np.errstate(divide="ignore"):
            return np.maximum(20 * n * np.log10(np.cos(np.radians(angles) / 2)),
                              -100)

    def lit(*planes):
        return design.illuminate(ringfocus.TabulatedFeed(angles, *planes),
                                 analysis="physical-optics", frequency_ghz=2,
                                 unit="m")

    broad, narrow = levels(90), levels(50)
    theta = np.array([0.2, 0.3, 0.4])
    e_narrow, h_narrow = lit(narrow, broad), lit(broad, narrow)
    assert np.all(e_narrow.cut("E", theta) > e_narrow.cut("H", theta) + 0.05)
    assert np.all(h_narrow.cut("H", theta) > h_narrow.cut("E", theta) + 0.05)
    one, equal = lit(broad), lit(broad, broad)
    for plane in ("E", "H", "45"):
        assert np.array_equal(one.cut(plane, theta), equal.cut(plane, theta))


def test_cuts_cover_both_halves_and_hold_near_the_axis(typical):
    _, po = typical
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    sphere = design.radiation(ringfocus.CosineFeed(60, 10), frequency_ghz=2,
                              unit="m")
    # 3 wavelengths / D radians at 2 GHz: 1.29 degrees.
    edge = np.degrees(3 * 0.2997925 / 2 / 20)
    theta = np.linspace(0.1, edge, 7)
    for plane, phi in (("E", 0.0), ("H", 90.0)):
        # The other half of the plane, phi + 180, below 0.
        np.testing.assert_array_equal(po.cut(plane, -theta),
                                      po.cut(plane, theta))
        whole = sphere.cut(phi, np.concatenate([[0.0], -theta, theta]))
        co = whole["co_dbi"] - whole["co_dbi"][0]
        # Within the stated range, the main reflector's field alone is the
        # whole sphere's within 2 dB on both halves...
        np.testing.assert_allclose(po.cut(plane, theta), co[1 + theta.size:],
                                   atol=2.0)
        np.testing.assert_allclose(po.cut(plane, -theta), co[1:1 + theta.size],
                                   atol=2.0)
        # ...and well beyond it the fields it leaves out show.
        wide = np.array([10.0, 15.0])
        far = sphere.cut(phi, np.concatenate([[0.0], wide]))["co_dbi"]
        assert np.max(np.abs(po.cut(plane, wide) - (far[1:] - far[0]))) > 5
    with pytest.raises(ValueError, match="-180 and 180"):
        po.cut("45", [180.5])
