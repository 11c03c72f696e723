"""The feed forms: edge taper against the dialog's feed, cos^q against
closed forms and a numerical integral, a tabulated cos^n against the feed
it was sampled from, and the tables that are refused."""
import math

import numpy as np
import pytest

import ringfocus
from conftest import fixed


@pytest.fixture(scope="module")
def typical():
    return ringfocus.Design(8, 20, 3, effective_f_over_d=0.6, numbers="dialog")


@pytest.mark.parametrize("taper", [-12, -8.5, -20])
def test_edge_taper_is_the_dialogs_feed_at_the_subtended_angle(
        run_dialog, typical, taper):
    lit = typical.illuminate(ringfocus.EdgeTaperFeed(taper))
    # The dialog's feed with the full subtended angle (single precision, as
    # the design holds it) as beamwidth and the taper as level.
    angle = float(np.float32(2) * np.float32(typical.feed_half_angle))
    same = typical.illuminate(ringfocus.CosineFeed(angle, taper))
    assert (lit.spillover_db, lit.taper_db) == (same.spillover_db,
                                                same.taper_db)
    assert lit.edge_taper_db == pytest.approx(-abs(taper), abs=1e-3)
    # And what the dialog prints for that feed typed at its printed angle.
    lines = run_dialog([8, 20, 3, 0.6, *["n"] * 5, "y",
                        f"{angle:.3f} {taper}", "n", "n", "n", "n", 0, 0])
    assert " Spillover Loss dB = " + fixed(lit.spillover_db, 8, 3) in lines
    assert " Amplitude Taper   = " + fixed(lit.taper_db, 8, 3) in lines


@pytest.mark.parametrize("q", [0, 1.5, 8.5])
def test_cos_q_against_an_integral(typical, q):
    lit = typical.illuminate(ringfocus.CosQFeed(q))
    theta_e = math.radians(typical.feed_half_angle)
    # Power cos^2q(θ) sin(θ) inside θe over that of the hemisphere, by a
    # fine trapezoidal sum.
    theta = np.linspace(0, math.pi / 2, 200001)
    power = np.cos(theta) ** (2 * q) * np.sin(theta)
    inside = np.trapz(power[theta <= theta_e], theta[theta <= theta_e])
    assert lit.spillover_db == pytest.approx(
        10 * math.log10(inside / np.trapz(power, theta)), abs=1e-4)
    assert lit.edge_taper_db == pytest.approx(
        20 * q * math.log10(math.cos(theta_e)), abs=1e-4)
    assert lit.taper_db < 0


def cos_half_angle_levels(beamwidth, level, angles):
    """Levels of cos^n(θ/2) with |level| dB at half the beamwidth."""
    n = -abs(level) / (20 * math.log10(math.cos(math.radians(beamwidth) / 4)))
    with np.errstate(divide="ignore"):
        levels = 20 * n * np.log10(np.cos(np.radians(angles) / 2))
    return np.maximum(levels, -100)  # past -60 dB no power counts


@pytest.mark.parametrize("beamwidth, level", [(60, 10), (90, 12), (140, 12)])
def test_tabulated_cos_n_gives_its_feeds_losses(typical, beamwidth, level):
    angles = np.linspace(0, 180, 721)
    levels = cos_half_angle_levels(beamwidth, level, angles)
    table = typical.illuminate(ringfocus.TabulatedFeed(angles, levels))
    feed = typical.illuminate(ringfocus.CosineFeed(beamwidth, level))
    assert table.spillover_db == pytest.approx(feed.spillover_db, abs=0.01)
    assert table.taper_db == pytest.approx(feed.taper_db, abs=0.01)
    assert table.edge_taper_db == pytest.approx(feed.edge_taper_db, abs=0.01)
    # Two equal planes are the one plane.
    both = typical.illuminate(ringfocus.TabulatedFeed(angles, levels, levels))
    assert (both.spillover_db, both.taper_db) == (table.spillover_db,
                                                  table.taper_db)


@pytest.mark.parametrize("angles, levels, second, message", [
    ([0], [0], None, "row"),
    ([1, 180], [0, -20], None, "row 1"),
    ([0, 90, 90, 180], [0, -3, -4, -30], None, "row 3"),
    ([0, 90, 170], [0, -3, -30], None, "row"),
    ([0, 90, 180], [0, math.nan, -30], None, "row 2"),
    ([0, 90, 180], [0, -3], None, "one length"),
    ([0, 90, 180], [0, -3, -30], [0, -3], "one length"),
])
def test_refused_tables(angles, levels, second, message):
    with pytest.raises(ValueError, match=message):
        ringfocus.TabulatedFeed(angles, levels, second)


@pytest.mark.parametrize("make, message", [
    (lambda: ringfocus.CosQFeed(-1), "q must not be negative"),
    (lambda: ringfocus.CosQFeed(math.nan), "q must be finite"),
    (lambda: ringfocus.EdgeTaperFeed(math.inf), "edge_taper must be finite"),
])
def test_refused_feeds(make, message):
    with pytest.raises(ValueError, match=message):
        make()


def test_two_planes_give_the_studys_numbers(typical):
    # The module and the study light a design with one rule for two planes:
    # the planes' mean power at each angle, then linear in dB.
    angles = np.arange(0.0, 181.0)
    c = np.maximum(np.cos(np.radians(angles) / 2), 1e-30)
    e_plane = np.maximum(20 * 25 * np.log10(c), -300)
    h_plane = np.maximum(20 * 40 * np.log10(c), -300)
    feed = ringfocus.TabulatedFeed(angles, e_plane, h_plane)
    study = ringfocus.study(feed, diameter=20, frequency_ghz=10,
                            focal_length=8, subreflector_diameter=3,
                            effective_f_over_d=0.6)
    # The dialog's numbers, and those of the exact geometry.
    lit = typical.illuminate(feed)
    assert (lit.spillover_db, lit.taper_db, lit.edge_taper_db) == (
        study["dialog_spillover_db"][0], study["dialog_taper_db"][0],
        study["edge_taper_db"][0])
    exact = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6).illuminate(feed)
    assert (exact.spillover_db, exact.taper_db) == (
        study["spillover_db"][0], study["taper_db"][0])


def test_a_table_may_stop_short_only_below_its_floor(typical):
    # 61 dB below a 3 dB peak the rest carries no power; 53 dB is too high.
    short = ringfocus.TabulatedFeed([0, 40, 80], [3, -20, -58])
    full = ringfocus.TabulatedFeed([0, 40, 80, 180], [3, -20, -58, -58])
    assert typical.illuminate(short).spillover_db == \
        typical.illuminate(full).spillover_db
    with pytest.raises(ValueError, match="row 3: the table stops short of "
                                         "180 degrees above -60 dB"):
        ringfocus.TabulatedFeed([0, 40, 80], [3, -20, -50])


def test_a_table_has_the_studys_row_limit():
    angles = np.linspace(0, 180, 10**7)
    with pytest.raises(ValueError, match="more than 100000 rows"):
        ringfocus.TabulatedFeed(angles, np.zeros_like(angles))
    ringfocus.TabulatedFeed(np.linspace(0, 180, 100000), np.zeros(100000))
