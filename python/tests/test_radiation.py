"""The whole sphere: gains anywhere, cuts over both halves, the power
balance, compliance with the envelopes and what is refused."""
import numpy as np
import pytest

import ringfocus


@pytest.fixture(scope="module")
def typical():
    """The typical design at 2 GHz (Ds 20, D 133 wavelengths)."""
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    feed = ringfocus.CosineFeed(60, 10)
    return design, feed, design.radiation(feed, frequency_ghz=2, unit="m",
                                          hub="absorbing")


def test_gain_broadcasts_and_meets_physical_optics_on_axis(typical):
    design, feed, sphere = typical
    po = design.illuminate(feed, analysis="physical-optics", frequency_ghz=2)
    gains = sphere.gain_dbi(np.array([[0.0], [90.0], [180.0]]),
                            np.array([0.0, 45.0, 90.0]))
    assert gains.shape == (3, 3)
    # On the axis the field is the main reflector's beam (the feed's field
    # the subreflector does not quite cancel moves it by a few 0.01 dB).
    assert gains[0, 0] == pytest.approx(po.directivity_db(2), abs=0.05)
    assert np.allclose(gains[0], gains[0, 0]) and np.allclose(
        gains[2], gains[2, 0])
    assert np.all(gains[1:] < -5)


def test_surface_rms_costs_ruzes_loss_on_axis(typical):
    design, feed, sphere = typical
    rms = 0.002
    rough = design.radiation(feed, frequency_ghz=2, hub="absorbing",
                             surface_rms=rms)
    loss = 10 * np.log10(np.exp(-(4 * np.pi * rms / (0.299792458 / 2)) ** 2))
    assert rough.gain_dbi(0.0, 0.0) - sphere.gain_dbi(0.0, 0.0) == (
        pytest.approx(loss, abs=0.01))


def test_cut_covers_both_halves(typical):
    _, _, sphere = typical
    angles = np.array([-120.0, -30.0, -2.0, 2.0, 30.0, 120.0])
    for phi in (0.0, 90.0, 45.0):
        cut = sphere.cut(phi, angles)
        assert cut["co_dbi"].shape == angles.shape
        assert np.allclose(cut["co_dbi"], cut["co_dbi"][::-1], atol=1e-9)
        total = 10 * np.log10(10 ** (cut["co_dbi"] / 10) +
                              10 ** (cut["cross_dbi"] / 10))
        assert np.allclose(total, sphere.gain_dbi(np.abs(angles), phi),
                           atol=1e-9)


def test_power_balance_is_the_feeds_watt(typical):
    _, _, sphere = typical
    balance = sphere.power_balance
    assert balance["radiated"] + balance["absorbed_in_hub"] == pytest.approx(
        1.0, abs=0.01)
    assert balance["absorbed_in_hub"] == pytest.approx(
        balance["into_hole"], abs=2e-3)
    assert sphere.hub == "absorbing"


def test_compliance_by_each_rule(typical):
    _, _, sphere = typical
    fcc = sphere.compliance("fcc-25.209-a1", plane=0)
    assert fcc["verdict"] is True and fcc["plane_deg"] == 0
    assert fcc["worst_exceedance_db"] < 0
    assert {"allowance_fraction", "worst_in_spillover_db"} <= set(fcc)
    assert sphere.compliance("itu-s465")["verdict"] is None
    # A table 20 dB under the pattern's level fails where S.465 passes.
    strict = sphere.compliance(([1.0, 180.0], [-30.0, -60.0]))
    assert strict["verdict"] is False and strict["fraction_above"] > 0.5
    with pytest.raises(ValueError, match="envelope row 2: the angles"):
        sphere.compliance(([5.0, 5.0], [0.0, -10.0]))
    with pytest.raises(ValueError, match="envelope must be"):
        sphere.compliance("fcc")


def test_arguments_are_checked(typical):
    design, feed, sphere = typical
    with pytest.raises(ValueError, match="hub must be"):
        design.radiation(feed, frequency_ghz=2, hub="closed")
    with pytest.raises(ValueError, match="between 0.1 and 3000 GHz"):
        design.radiation(feed, frequency_ghz=5000)
    with pytest.raises(ValueError, match="surface_rms"):
        design.radiation(feed, frequency_ghz=2, surface_rms=-1)
    with pytest.raises(ValueError, match="(?i)unit must be"):
        design.radiation(feed, frequency_ghz=2, unit="cm")
    with pytest.raises(ValueError, match="at most 3000"):
        design.radiation(feed, frequency_ghz=100)
    with pytest.raises(ValueError, match="theta_deg must lie"):
        sphere.gain_dbi([181.0], [0.0])
    with pytest.raises(ValueError, match="theta_deg must lie"):
        sphere.cut(0.0, [float("nan")])
    with pytest.raises(ValueError, match="plane must lie"):
        sphere.compliance("itu-s580", plane=float("inf"))


def test_write_cut_holds_uniform_records(typical, tmp_path):
    _, _, sphere = typical
    path = tmp_path / "sphere.cut"
    sphere.write_cut(path, phis_deg=[0.0, 90.0], step_deg=0.5)
    lines = path.read_text().splitlines()
    assert "phases at the main reflector's vertex" in lines[0]
    start, step, count = lines[1].split()[:3]
    assert (float(start), float(step), int(count)) == (-180.0, 0.5, 721)
    assert len(lines) == 2 * (2 + 721)
    # The record at theta = 0 and at 30 deg is the gain there.
    for index, theta in ((360, 0.0), (420, 30.0)):
        re, im, xre, xim = map(float, lines[2 + index].split())
        gain = 10 * np.log10(re * re + im * im + xre * xre + xim * xim)
        assert gain == pytest.approx(sphere.gain_dbi(theta, 0.0), abs=1e-6)
    with pytest.raises(ValueError, match="step_deg"):
        sphere.write_cut(path, step_deg=0)
    with pytest.raises(ValueError, match="format"):
        sphere.write_cut(path, format="xls")
