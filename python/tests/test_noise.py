"""The whole sphere's noise: antenna temperature at elevations split by
where it comes from, the receive chain's G/T, and what is refused."""
import math

import numpy as np
import pytest

import ringfocus


@pytest.fixture(scope="module")
def typical():
    """The typical design at 2 GHz with an absorbing hub."""
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    feed = ringfocus.CosineFeed(60, 10)
    return design.radiation(feed, frequency_ghz=2, hub="absorbing")


def test_the_split_adds_up_and_the_absorber_emits_what_it_takes(typical):
    elevations = np.array([[5.0, 10.0], [30.0, 90.0]])
    t = typical.noise_temperature(elevations)
    assert t["antenna_k"].shape == (2, 2)
    whole = t["sky_k"] + t["ground_k"] + t["absorber_k"]
    regions = (t["main_beam_k"] + t["past_subreflector_k"] +
               t["past_main_rim_k"] + t["rest_k"] + t["absorber_k"])
    assert np.allclose(whole, t["antenna_k"], rtol=1e-12)
    assert np.allclose(regions, t["antenna_k"], rtol=1e-12)
    # The hub takes what physical optics sends into the hole, and gives it
    # back at 290 K, whatever the elevation.
    into_hole = typical.power_balance["into_hole"]
    assert np.allclose(t["absorber_k"], 290 * into_hole, rtol=0.02)
    # Lower, the beam and the spill past the subreflector see more of the
    # warm atmosphere and the ground.
    flat = t["antenna_k"].ravel()
    assert np.all(np.diff(flat) < 0)
    assert t["main_beam_k"][0, 0] > t["main_beam_k"][1, 1]


def test_the_sky_and_ground_are_the_callers(typical):
    cold = typical.noise_temperature([90.0], zenith_sky_k=2.7, ground_k=0,
                                     physical_k=0)
    # No sky above the background, no ground, a cold absorber: only the
    # 2.7 K background, seen by what goes up.
    assert cold["antenna_k"][0] < 2.7
    assert cold["ground_k"][0] == 0 and cold["absorber_k"][0] == 0
    turned = typical.noise_temperature([5.0], e_plane="horizontal")
    upright = typical.noise_temperature([5.0])
    assert turned["antenna_k"][0] != upright["antenna_k"][0]
    assert turned["antenna_k"][0] == pytest.approx(upright["antenna_k"][0],
                                                   rel=0.05)


def test_g_over_t_adds_the_chain(typical):
    elevations = np.array([5.0, 30.0, 90.0])
    ta = typical.noise_temperature(elevations)["antenna_k"]
    b = typical.g_over_t(elevations, lna_k=35, feed_loss_db=0.5)
    loss = 10 ** 0.05
    tsys = ta / loss + 290 * (1 - 1 / loss) + 35
    assert np.allclose(b["system_k"], tsys, rtol=1e-12)
    # G is the whole sphere's gain on the axis, as gain_dbi gives it.
    gain = typical.gain_dbi(0.0, 0.0)
    assert b["gain_dbi"] == pytest.approx(float(gain), abs=1e-9)
    assert np.allclose(b["g_over_t_db"],
                       gain - 0.5 - 10 * np.log10(tsys), atol=1e-9)
    given = typical.g_over_t([30.0], gain_dbi=40.0)
    assert given["g_over_t_db"][0] == pytest.approx(
        40 - 10 * math.log10(given["system_k"][0]), abs=1e-12)


@pytest.mark.parametrize("call, words", [
    (lambda r: r.noise_temperature([90.5]),
     "elevation_deg must lie within 0 .. 90 degrees"),
    (lambda r: r.noise_temperature([float("nan")]), "elevation_deg must"),
    (lambda r: r.noise_temperature([30], zenith_sky_k=2),
     "zenith_sky_k must be at least 2.7 K and below 275 K"),
    (lambda r: r.noise_temperature([30], zenith_sky_k=275),
     "zenith_sky_k must be at least 2.7 K"),
    (lambda r: r.noise_temperature([30], ground_k=-1),
     "ground_k must be from 0 to 10000 K"),
    (lambda r: r.noise_temperature([30], e_plane="sideways"),
     'e_plane must be "vertical" or "horizontal"'),
    (lambda r: r.g_over_t([30], feed_loss_db=31),
     "feed_loss_db must be from 0 to 30 dB"),
    (lambda r: r.g_over_t([30], lna_k=float("inf")), "lna_k must be"),
    (lambda r: r.g_over_t([30], physical_k=-5), "physical_k must be"),
    (lambda r: r.g_over_t([30], gain_dbi=float("nan")),
     "gain_dbi must be finite"),
])
def test_what_is_refused(typical, call, words):
    with pytest.raises(ValueError, match=words.replace("(", r"\(")):
        call(typical)


def test_the_study_takes_noise_as_its_file_does():
    feed = ringfocus.CosineFeed(60, 10)
    keys = dict(diameter=20, frequency_ghz=2, focal_length=8,
                subreflector_diameter=3, effective_f_over_d=0.6)
    result = ringfocus.study(feed, noise={"elevations": [10, 90],
                                          "lna_k": 35}, **keys)
    rows = result["noise"]["design"]["elevations"]
    assert [r["elevation_deg"] for r in rows] == [10, 90]
    for r in rows:
        assert r["system_k"] == pytest.approx(r["antenna_k"] + 35, abs=1e-9)
    assert result["noise"]["sky"].endswith("(assumed)")
    with pytest.raises(ValueError, match='needs analysis'):
        ringfocus.study(feed, choose="g-over-t", **keys)
    with pytest.raises(ValueError, match="unknown key noise.sky"):
        ringfocus.study(feed, noise={"sky": 1}, **keys)


@pytest.fixture
def warm_sky(tmp_path):
    """A sky file as warm as the ground at every elevation."""
    path = tmp_path / "sky.txt"
    path.write_text("# elevation  brightness\n0 150\n45 150\n90 150\n")
    return path


def test_a_sky_file_as_warm_as_the_ground_is_heard_whole(typical, warm_sky):
    # Surrounded by 150 K everywhere, hub included, the antenna hears
    # 150 K at every elevation, whatever its pattern.
    elevations = [5.0, 30.0, 90.0]
    for path in (warm_sky, str(warm_sky), bytes(warm_sky)):
        t = typical.noise_temperature(elevations, sky_file=path,
                                      ground_k=150, physical_k=150)
        assert np.allclose(t["antenna_k"], 150, rtol=1e-9)
    b = typical.g_over_t(elevations, sky_file=warm_sky, ground_k=150,
                         physical_k=150, lna_k=50, gain_dbi=40)
    assert np.allclose(b["system_k"], 200, rtol=1e-9)
    assert np.allclose(b["g_over_t_db"], 40 - 10 * math.log10(200),
                       atol=1e-9)
    # The file's sky is not the clear sky of the default.
    clear = typical.noise_temperature([30.0], ground_k=150, physical_k=150)
    assert clear["antenna_k"][0] < 100


def test_a_sky_file_is_refused_naming_the_line(typical, tmp_path, warm_sky):
    bad = tmp_path / "bad.txt"
    bad.write_text("0 10\nten 20\n90 30\n")
    cases = [
        (dict(sky_file=bad), "bad.txt: line 2"),
        (dict(sky_file=tmp_path / "absent.txt"), "absent.txt: cannot read"),
        (dict(sky_file=tmp_path), "not a regular file"),
        (dict(sky_file=str(warm_sky) + "\0x"), "embedded null byte"),
        (dict(sky_file=warm_sky, zenith_sky_k=5), "two skies"),
    ]
    for keys, words in cases:
        for call in (typical.noise_temperature, typical.g_over_t):
            with pytest.raises(ValueError, match=words):
                call([30.0], **keys)
    with pytest.raises(TypeError):
        typical.noise_temperature([30.0], sky_file=3)


def test_the_study_takes_a_sky_file(tmp_path, warm_sky):
    feed = ringfocus.CosineFeed(60, 10)
    keys = dict(diameter=20, frequency_ghz=2, focal_length=8,
                subreflector_diameter=3, effective_f_over_d=0.6)
    result = ringfocus.study(feed, noise={"elevations": [10, 90],
                                          "ground_k": 150,
                                          "sky_file": warm_sky}, **keys)
    assert str(warm_sky) in result["noise"]["sky"]
    for row in result["noise"]["design"]["elevations"]:
        assert row["antenna_k"] == pytest.approx(150, rel=1e-9)
    bad = tmp_path / "bad.txt"
    bad.write_text("0 10\n90 20\n45 30\n")
    with pytest.raises(ValueError, match="bad.txt: line 3"):
        ringfocus.study(feed, noise={"sky_file": bad}, **keys)
    with pytest.raises(ValueError, match="two skies"):
        ringfocus.study(feed, noise={"sky_file": warm_sky,
                                     "zenith_sky_k": 5}, **keys)
    with pytest.raises(ValueError, match="embedded null byte"):
        ringfocus.study(feed, noise={"sky_file": "sky\0.txt"}, **keys)
