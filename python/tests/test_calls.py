"""Each call answers from what was asked, in the module's own words: paths,
files written from several threads, the CAD thickness rule, keywords,
pattern tables, the analysis an illumination was made by, units, and the
small rules of arrays and ranges."""
import fcntl
import math
import os
import subprocess
import sys
import threading
import warnings

import numpy as np
import pytest

import ringfocus

C = 299792458.0


@pytest.fixture(scope="module")
def typical():
    return ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)


@pytest.fixture(scope="module")
def feed():
    return ringfocus.CosineFeed(60, 10)


@pytest.fixture(scope="module")
def lit(typical, feed):
    """By geometrical optics, and by physical optics at 2 GHz, lengths in m."""
    return (typical.illuminate(feed),
            typical.illuminate(feed, analysis="physical-optics",
                               frequency_ghz=2))


@pytest.fixture(scope="module")
def perturbed(typical, feed):
    return typical.perturbed(feed, 2.0, feed_offset=(0.01, 0, 0))


# Every writer, as writer(design, perturbed, path).
WRITERS = {
    "write_ticra": lambda d, p, path: d.write_ticra(path, "sub", 0, 3, 5),
    "write_champ": lambda d, p, path: d.write_champ(path, "main", 3, 20, 5),
    "write_stl": lambda d, p, path: d.write_stl(path, "sub"),
    "write_dxf": lambda d, p, path: d.write_dxf(path),
    "write_step": lambda d, p, path: d.write_step(path),
    "write_cut": lambda d, p, path: p.write_cut(path, [0], -2, 0.5, 9),
}


@pytest.mark.parametrize("writer", WRITERS)
def test_a_path_with_a_nul_is_refused_as_open_refuses_it(
        typical, perturbed, writer, tmp_path):
    victim = tmp_path / "victim"
    victim.write_text("keep")
    with pytest.raises(ValueError, match="^embedded null byte$"):
        WRITERS[writer](typical, perturbed, str(victim) + "\0.out")
    assert victim.read_text() == "keep"
    assert os.listdir(tmp_path) == ["victim"]


@pytest.mark.parametrize("writer", WRITERS)
def test_a_folder_another_run_holds_is_shared_its_files_are_not(
        typical, perturbed, writer, tmp_path):
    # A second run (a study, another process) holds the folder: the module
    # locks only the file it writes, so it still writes there.
    held = os.open(tmp_path, os.O_RDONLY)
    fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
    try:
        WRITERS[writer](typical, perturbed, str(tmp_path / "new.out"))
        assert (tmp_path / "new.out").stat().st_size > 0
        # A file another writer holds is refused and kept as it was.
        target = tmp_path / "held.out"
        target.write_text("theirs")
        with open(target) as other:
            fcntl.flock(other, fcntl.LOCK_EX | fcntl.LOCK_NB)
            with pytest.raises(OSError, match="^file already open: "):
                WRITERS[writer](typical, perturbed, str(target))
        assert target.read_text() == "theirs"
    finally:
        os.close(held)


def test_threads_write_different_files_of_one_folder(typical, perturbed,
                                                    tmp_path):
    serial = tmp_path / "serial"
    serial.mkdir()
    jobs = [(name, i) for i in range(2) for name in WRITERS
            if name != "write_step"]
    for name, i in jobs:
        WRITERS[name](typical, perturbed, str(serial / f"{name}{i}"))
    errors = []

    def write(name, i):
        try:
            WRITERS[name](typical, perturbed, str(tmp_path / f"{name}{i}"))
        except Exception as error:  # noqa: BLE001 - reported below
            errors.append(f"{name}{i}: {error!r}")

    threads = [threading.Thread(target=write, args=job) for job in jobs]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []
    for name, i in jobs:
        assert (tmp_path / f"{name}{i}").read_bytes() == \
            (serial / f"{name}{i}").read_bytes()


# In a child whose files may not pass 1000 bytes, as on a full disk: the
# write fails with OSError and leaves neither a new file nor its staging,
# and an existing file whole.
FAILED_WRITE = """
import os, resource, signal, sys
import ringfocus
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
d = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
p = d.perturbed(ringfocus.CosineFeed(60, 10), 2.0)
folder = sys.argv[1]
resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))
for name in ("new.cut", "old.cut", "new.txt"):
    try:
        if name.endswith(".cut"):
            p.write_cut(os.path.join(folder, name), [0, 90], -5, 0.01, 1000)
        else:
            d.write_ticra(os.path.join(folder, name), "sub", 0, 3, 1000)
        print(name, "written")
    except OSError as error:
        print(name, error)
"""


def test_a_failed_write_leaves_nothing(tmp_path):
    (tmp_path / "old.cut").write_text("old file")
    child = subprocess.run([sys.executable, "-c", FAILED_WRITE,
                            str(tmp_path)], capture_output=True, text=True,
                           timeout=120, env=os.environ)
    assert child.returncode == 0, child.stderr
    lines = child.stdout.splitlines()
    assert [line.split(" ")[0] for line in lines] == \
        ["new.cut", "old.cut", "new.txt"]
    assert all("File too large" in line for line in lines), lines
    assert sorted(os.listdir(tmp_path)) == ["old.cut"]
    assert (tmp_path / "old.cut").read_text() == "old file"


@pytest.mark.parametrize("call, error, message", [
    # One thickness rule for every CAD format, in the module's words.
    (lambda d: d.write_step("x.step", thickness=1e-7), ValueError,
     r"^thickness must be from D/10,000 to D, and at least 0\.000001$"),
    (lambda d: d.write_stl("x.stl", "main", thickness=1e-7), ValueError,
     r"^thickness must be from D/10,000 to D, and at least 0\.000001$"),
    (lambda d: d.write_stl("x.stl", "main", thickness=20 / 20000),
     ValueError, "thickness must be from D/10,000"),
    (lambda d: d.write_dxf("x.dxf", tolerance=20 / 2e6), ValueError,
     "^tolerance must be from D/1,000,000 to D/100$"),
    # A keyword no parameter has is named, with the nearest that exists.
    (lambda d: d.perturbed(ringfocus.CosineFeed(60, 10), 2,
                           feed_ofset=(0, 0, 0)), TypeError,
     r"^perturbed\(\) got an unexpected keyword argument 'feed_ofset'; "
     r"did you mean 'feed_offset'\?$"),
    (lambda d: ringfocus.Design(8, 20, 3, efective_f_over_d=0.6), TypeError,
     "'efective_f_over_d'; did you mean 'effective_f_over_d'"),
    (lambda d: d.write_stl("x.stl", which="main", tolerence=0.01), TypeError,
     "'tolerence'; did you mean 'tolerance'"),
    (lambda d: d.illuminate(ringfocus.CosineFeed(60, 10), colour=1),
     TypeError, r"^illuminate\(\) got an unexpected keyword argument "
     r"'colour'$"),
    # One text for the unit rule, wherever a unit is named.
    (lambda d: d.write_step("x.step", unit="cm"), ValueError,
     "^unit must be in, ft, mm or m$"),
    (lambda d: d.write_champ("x.txt", "sub", 0, 3, 5, "yd"), ValueError,
     "^unit must be in, ft, mm or m$"),
    (lambda d: d.illuminate(ringfocus.CosineFeed(60, 10), unit="cm"),
     ValueError, "^unit must be in, ft, mm or m$"),
    (lambda d: ringfocus.study(ringfocus.CosineFeed(60, 10), unit="cm",
                               diameter=20, frequency_ghz=2, focal_length=8,
                               subreflector_diameter=3,
                               effective_f_over_d=0.6),
     ValueError, "^unit must be in, ft, mm or m$"),
    # Past the rim there is no subreflector.
    (lambda d: d.subreflector_profile([0, 1.6]), ValueError,
     "within the subreflector's rim, at most Ds/2 = 1.5"),
    (lambda d: d.subreflector_profile(-1.51), ValueError, "rim"),
])
def test_refusals_say_what_is_wrong(typical, tmp_path, monkeypatch, call,
                                    error, message):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(error, match=message):
        call(typical)
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("rows, line, message", [
    # A spreadsheet's header: the fix is a comment line.
    ("angle,E,H\n0,0,0\n180,-70,-70\n", 1,
     "a header or note must start with # to be a comment"),
    # A measurement to 90 degrees that ends at -35 dB: what to add.
    ("0, 0\n45, -12\n90, -35\n", 3,
     "it ends at 90 degrees at -35 dB from the peak; add rows out to 180 "
     "degrees, or on to where the level is 60 dB below the peak"),
])
def test_pattern_files_say_how_to_fix_them(tmp_path, rows, line, message):
    (tmp_path / "horn.txt").write_text(rows)
    (tmp_path / "s.toml").write_text(
        'units = "m"\ndiameter = 20\nfrequency_ghz = 2\nfocal_length = 8\n'
        'subreflector_diameter = 3\neffective_f_over_d = 0.6\n'
        'feed = { pattern = "horn.txt" }\n')
    program = os.environ.get("RINGFOCUS_STUDY")
    if not program:
        pytest.skip("RINGFOCUS_STUDY names no study program")
    child = subprocess.run([program, "s.toml"], cwd=tmp_path,
                           capture_output=True, text=True)
    assert child.returncode != 0
    assert f"horn.txt:{line}:" in child.stderr or \
        f"line {line}" in child.stderr, child.stderr
    assert message in child.stderr


def test_a_table_to_90_degrees_says_what_to_add():
    with pytest.raises(ValueError, match="row 3: .*ends at 90 degrees at "
                       "-35 dB from the peak; add rows out to 180"):
        ringfocus.TabulatedFeed([0, 45, 90], [0, -12, -35])


def test_physical_optics_answers_from_its_own_analysis(lit):
    go, po = lit
    gain = po.directivity_db(2)
    assert po.gain_dbi(2) == gain
    assert po.gain_dbi(2) != go.gain_dbi(2)
    # The Ruze loss on top, against its closed form at lambda = c / f.
    rms = 0.001
    ruze = 10 * math.log10(math.exp(-(4 * math.pi * rms / (C / 2e9)) ** 2))
    assert po.gain_dbi(2, surface_rms=rms) == pytest.approx(gain + ruze,
                                                            abs=1e-4)
    for call, message in [
            (lambda: po.gain_dbi(3.0), "analysed by physical optics at 2 GHz;"
             " illuminate the design again for 3 GHz"),
            (lambda: po.directivity_db(2, unit="mm"), "with lengths in m; "
             "illuminate the design again with unit=\"mm\""),
            (lambda: po.gain_dbi(2, unit="ft"), "with lengths in m"),
            (lambda: po.angular_pattern([0.3], 2), r"angular_pattern is the "
             r"ray-optics pattern .* use cut\(\"E\""),
            (lambda: po.u_pattern([1.0]), "u_pattern is the ray-optics"),
    ]:
        with pytest.raises(ValueError, match=message):
            call()


def test_the_cross_polar_axis_floors_like_every_pattern(lit):
    _, po = lit
    assert po.cut("45", [0.0], crosspol=True)[0] == -240.0
    assert po.cut("45", [0.5], crosspol=True)[0] > -240.0


def test_arrays_in_arrays_out_and_scalars_give_floats(typical, lit,
                                                      perturbed):
    go, po = lit
    frequencies = np.array([[2.0, 4.0], [8.0, 12.0]])
    many = go.directivity_db(frequencies)
    assert many.shape == (2, 2)
    assert [float(v) for v in many.flat] == \
        [go.directivity_db(f) for f in frequencies.flat]
    for value in [typical.machining(1.0), typical.subreflector_profile(0.5),
                  typical.main_profile(5.0), go.u_pattern(1.0),
                  go.angular_pattern(0.3, 2), go.directivity_db(2),
                  po.cut("E", 0.3), perturbed.cut(0, 0.1)]:
        assert type(value) is float


def test_the_documented_bounds_are_taken_from_the_d_written(tmp_path):
    # The design holds D = 3.7 as 3.7000000477 (single precision); the
    # bounds a user computes from the 3.7 written, or read back, are inside.
    D = 3.7
    design = ringfocus.Design(1.5, D, 0.4, effective_f_over_d=0.6)
    assert float(np.float32(D)) != D
    design.write_dxf(tmp_path / "fine.dxf", tolerance=D / 1e6)
    design.write_stl(tmp_path / "coarse.stl", "sub", tolerance=D / 100)
    design.write_stl(tmp_path / "thin.stl", "sub", thickness=D / 10000,
                     tolerance=D / 100)
    design.write_step(tmp_path / "thick.step", thickness=D)
    assert sorted(os.listdir(tmp_path)) == ["coarse.stl", "fine.dxf",
                                            "thick.step", "thin.stl"]


def test_inputs_come_back_as_written():
    # Each the shortest decimal of the single-precision value computed with.
    design = ringfocus.Design(0.3, 3.7, 0.1, effective_f_over_d=0.7)
    assert (design.focal_length, design.diameter, design.subreflector_diameter,
            design.effective_f_over_d) == (0.3, 3.7, 0.1, 0.7)
    by_angle = ringfocus.Design(8, 20, 3, subtended_angle=60)
    # f/D = 1 / (4 tan(theta / 2)) at the half-angle 30 degrees, to
    # single precision.
    assert by_angle.effective_f_over_d == pytest.approx(
        1 / (4 * math.tan(math.radians(15))), rel=2e-7)
    assert len(repr(by_angle.effective_f_over_d)) <= 11


def test_a_design_judges_the_horn_it_is_given():
    # ringfocus-study warns of this design for a horn 0.3 m across.
    keys = dict(focal_length=1.0, diameter=3.7, subreflector_diameter=0.2,
                effective_f_over_d=0.6)
    near = "Warning: rays pass within the feed's aperture radius; the feed " \
        "blocks them"
    assert ringfocus.Design(**keys, aperture_diameter=0.3).warning == near
    assert ringfocus.Design(**keys, aperture_diameter=0.01).warning is None
    assert "judged only when aperture_diameter" in \
        ringfocus.Design.warning.__doc__
    with pytest.raises(ValueError, match="aperture_diameter must be positive"):
        ringfocus.Design(**keys, aperture_diameter=-1)


def test_old_unit_spellings_warn_and_give_the_same(typical, tmp_path):
    feed = ringfocus.CosineFeed(60, 10)
    keys = dict(diameter=20, frequency_ghz=2, focal_length=8,
                subreflector_diameter=(2, 3, 0.5), effective_f_over_d=0.6)
    with pytest.warns(DeprecationWarning, match=r"study\(units=...\) is "
                      r"deprecated; use study\(unit=...\)") as shown:
        old = ringfocus.study(feed, units="mm", **keys)
    # Each warning points at the caller's line.
    assert shown[0].filename == __file__
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        new = ringfocus.study(feed, unit="mm", **keys)
    assert np.array_equal(old["gain_dbi"], new["gain_dbi"])
    with pytest.warns(DeprecationWarning, match="integer unit code") as shown:
        typical.write_champ(tmp_path / "old.txt", "sub", 0, 3, 5, 3)
    assert shown[0].filename == __file__
    typical.write_champ(tmp_path / "new.txt", "sub", 0, 3, 5, "mm")
    assert (tmp_path / "old.txt").read_bytes() == \
        (tmp_path / "new.txt").read_bytes()
