"""ringfocus.study against ringfocus-study's CSV and JSON for the same
study, its refusals, and its independence of the thread count."""
import csv
import json
import math
import os
import signal
import subprocess
import sys
import threading

import numpy as np
import pytest

import ringfocus

COLUMNS = ["focal_length", "subreflector_diameter", "effective_f_over_d",
           "subtended_angle_deg", "warning", "spillover_db", "taper_db",
           "ruze_db", "total_db", "efficiency_percent", "gain_dbi",
           "edge_taper_db", "dialog_spillover_db", "dialog_taper_db"]
PO_COLUMNS = ["diffraction_db", "crosspol_db", "small_subreflector"]

PATTERN_ANGLES = np.linspace(0, 180, 181)
PATTERN_LEVELS = np.maximum(
    -100, 20 * 9 * np.log10(np.maximum(np.cos(np.radians(PATTERN_ANGLES) / 2),
                                       1e-30)))


def toml_value(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, dict):
        return "{ %s }" % ", ".join(f"{k} = {toml_value(v)}"
                                    for k, v in value.items())
    if isinstance(value, tuple):
        return "{ from = %r, to = %r, step = %r }" % value
    if isinstance(value, list):
        return "[%s]" % ", ".join(repr(v) for v in value)
    return repr(value)


# Each study: its keys, the feed object and the same feed as a file's table.
STUDIES = {
    "beamwidth": (dict(diameter=20, frequency_ghz=12, surface_rms=0.0005,
                       focal_length=8, subreflector_diameter=(2, 4, 0.5),
                       effective_f_over_d=(0.4, 0.8, 0.1)),
                  ringfocus.CosineFeed(60, 10), "{ beamwidth = 60, level = 10 }"),
    # Ds reaches and passes D: designs with warnings among them.
    "edge_taper": (dict(unit="ft", diameter=6, frequency_ghz=30,
                        focal_length=(1.5, 3.5, 0.5), subreflector_diameter=1,
                        subtended_angle=(40, 160, 20)),
                   ringfocus.EdgeTaperFeed(-12), "{ edge_taper = -12 }"),
    "cos_q": (dict(diameter=20, frequency_ghz=10, focal_length=8,
                   subreflector_diameter=(1, 25, 2), effective_f_over_d=0.6),
              ringfocus.CosQFeed(8.5), "{ cos_q = 8.5 }"),
    # The grid's values as lists, unevenly spaced: a TOML array in the file.
    "lists": (dict(diameter=20, frequency_ghz=12, focal_length=8,
                   subreflector_diameter=[2.0, 2.25, 3.0, 4.5],
                   effective_f_over_d=[0.4, 0.45, 0.6, 0.62, 0.8]),
              ringfocus.CosineFeed(60, 10), "{ beamwidth = 60, level = 10 }"),
    "pattern": (dict(unit="mm", diameter=900, frequency_ghz=20,
                     focal_length=360, subreflector_diameter=135,
                     effective_f_over_d=(0.3, 1.0, 0.05)),
                ringfocus.TabulatedFeed(PATTERN_ANGLES, PATTERN_LEVELS),
                '{ pattern = "horn.txt" }'),
}


def run_program(tmp_path, keys, feed_text, check=True):
    program = os.environ.get("RINGFOCUS_STUDY")
    if not program:
        pytest.skip("RINGFOCUS_STUDY names no study program")
    # The module's unit= is the study file's key "units".
    lines = [f"{'units' if k == 'unit' else k} = {toml_value(v)}"
             for k, v in keys.items()]
    if "unit" not in keys:
        lines.append('units = "m"')
    lines.append(f"feed = {feed_text}")
    (tmp_path / "s.toml").write_text("\n".join(lines) + "\n")
    (tmp_path / "horn.txt").write_text("".join(
        f"{a!r}, {l!r}\n" for a, l in zip(PATTERN_ANGLES, PATTERN_LEVELS)))
    done = subprocess.run([program, "s.toml"], cwd=tmp_path, check=check,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True,
                          env=dict(os.environ, RINGFOCUS_THREADS="3"))
    if not check:
        return done
    with open(tmp_path / "s.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    return rows, json.loads((tmp_path / "s.json").read_text())


def same_float(cell, value):
    """A CSV number (the shortest text of a float) against the module's."""
    if cell == "":
        return not math.isfinite(value)
    return np.float32(float(cell)) == np.float32(value)


def same_design(expected, got):
    for column in COLUMNS:
        if column == "warning":
            assert got[column] == (expected[column] or None)
        elif expected[column] is None:
            assert not math.isfinite(got[column]), column
        else:
            assert np.float32(expected[column]) == np.float32(got[column]), \
                column


@pytest.mark.parametrize("name", STUDIES)
def test_columns_equal_the_programs_csv(tmp_path, name):
    keys, feed, feed_text = STUDIES[name]
    rows, _ = run_program(tmp_path, keys, feed_text)
    result = ringfocus.study(feed, **keys)
    assert len(result["total_db"]) == len(rows)
    for column in COLUMNS:
        values = result[column]
        if column == "warning":
            assert list(values) == [row[column] or None for row in rows]
        else:
            assert values.dtype == np.float64
            mismatched = [i for i, row in enumerate(rows)
                          if not same_float(row[column], values[i])]
            assert not mismatched, (column, mismatched[:5])


@pytest.mark.parametrize("name", STUDIES)
def test_grid_and_bests_equal_the_programs_json(tmp_path, name):
    keys, feed, feed_text = STUDIES[name]
    _, report = run_program(tmp_path, keys, feed_text)
    result = ringfocus.study(feed, **keys)
    grid = result["grid"]
    ranged = [k for k, v in keys.items() if isinstance(v, (tuple, list))]
    # Each axis is named as its column.
    column = {"subtended_angle": "subtended_angle_deg"}
    assert list(grid["axes"]) == [column.get(k, k) for k in ranged]
    for axis in ranged:
        values = grid["values"][column.get(axis, axis)]
        assert len(values) == report["study"][axis]["values"]
        assert column.get(axis, axis) in result["rows"]
        if isinstance(keys[axis], list):
            assert report["study"][axis]["list"] == keys[axis]
            # As written, not as their floats' exact values.
            assert list(values) == keys[axis]
    assert math.prod(grid["shape"]) == len(result["total_db"])
    same_design(report["grid_best"], result["best"])
    # The program's summaries, under its names.
    for key in ["best_on_edge", "ten_best", "warning_counts",
                "within_0_1_db", "within_0_5_db", "best_design",
                "refinement_gain_db", "grid_best"]:
        assert result[key] == report[key], key
    same_design(report["refined_best"], result["refined_best"])
    assert result["refined_best"]["total_db"] >= result["best"]["total_db"]
    # The grid best is the grid point of largest total without a warning.
    usable = [i for i, w in enumerate(result["warning"]) if w is None]
    assert result["best"]["index"] == max(
        usable, key=lambda i: (result["total_db"][i], -i))


def test_threads_give_the_same_study():
    keys, feed, _ = STUDIES["edge_taper"]
    one = ringfocus.study(feed, workers=1, **keys)
    many = ringfocus.study(feed, workers=7, **keys)
    for column in COLUMNS:
        if column != "warning":
            assert np.array_equal(one[column], many[column], equal_nan=True)
    assert list(one["warning"]) == list(many["warning"])
    assert one["refined_best"] == many["refined_best"]


@pytest.mark.parametrize("change, message", [
    (dict(focal_length=(8, 10, 0)), "focal_length.step must be positive"),
    (dict(focal_length=(6, 10, 1), subreflector_diameter=(2, 4, 1),
          effective_f_over_d=(0.4, 0.8, 0.1)), "at most two"),
    (dict(diameter=-20), "diameter must be positive"),
    (dict(frequency_ghz=math.nan), "frequency_ghz must be a finite number"),
    (dict(unit="cm"), "unit must be in, ft, mm or m"),
    (dict(unit='m"\nsurface_rms = 1'), "unit must be in, ft, mm or m"),
    (dict(workers=0), "workers must be 1 to 64"),
    (dict(workers=-1), "workers must be 1 to 64"),
    (dict(subtended_angle=90), "not both"),
    (dict(effective_f_over_d=None), "missing key effective_f_over_d"),
    (dict(surface_rms=-1), "surface_rms must not be negative"),
    (dict(focal_length=(1, 1e7, 1)), "more than 1000000"),
    (dict(frequency_ghz=12e9), "frequency_ghz must be between 0.1 and 3000"),
    (dict(subreflector_diameter=[2.0, 3.0, 2.5]),
     r"subreflector_diameter must list its values in rising order, each once "
     r"\(2.5 follows 3\)"),
    (dict(subreflector_diameter=np.array([2.0, 2.0])), r"\(2 follows 2\)"),
    (dict(subreflector_diameter=[]), "subreflector_diameter is an empty list"),
    (dict(subreflector_diameter=np.zeros((2, 2))),
     "subreflector_diameter must be a 1-D array"),
    (dict(focal_length=[-1, 8]), "focal_length must be positive"),
    (dict(frequency_ghz=0.05), "frequency_ghz must be between 0.1 and 3000"),
    # A quarter of the 0.02498 m wavelength at 12 GHz.
    (dict(surface_rms=0.0063),
     r"surface_rms must be less than a quarter wavelength \(0.006246 m\)"),
    # Floats near 8 lie 2^-20 apart: a step of 1e-7 repeats values.
    (dict(focal_length=(8, 8.00001, 1e-7)),
     r"focal_length.step 1e-07 is below the float resolution of its values: "
     r"the smallest step that gives distinct values is 9.536743e-07"),
])
def test_refusals_are_the_programs(change, message):
    keys = dict(diameter=20, frequency_ghz=12, focal_length=8,
                subreflector_diameter=3, effective_f_over_d=0.6)
    keys.update(change)
    with pytest.raises(ValueError, match=message):
        ringfocus.study(ringfocus.CosineFeed(60, 10), **keys)


@pytest.mark.parametrize("change, message", [
    (dict(diameter="20"), "diameter must be a number"),
    (dict(frequency_ghz=[10]), "frequency_ghz must be a number"),
    (dict(focal_length="8"),
     r"focal_length must be a number, a list of values or \(from, to"),
    (dict(focal_length=[8, "9"]), "focal_length must be a number"),
    (dict(focal_length=(8, "10", 1)), "focal_length.to must be a number"),
    (dict(unit=4), "unit must be a string"),
    (dict(wavelength=3), "unexpected keyword argument 'wavelength'"),
    (dict(diametr=3), "'diametr'; did you mean 'diameter'"),
    (dict(unit="m", units="m"), "not both unit and units"),
    (dict(outputs={"cad": True}), "study\\(\\) writes no files"),
])
def test_wrong_types_name_the_argument(change, message):
    keys = dict(diameter=20, frequency_ghz=12, focal_length=8,
                subreflector_diameter=3, effective_f_over_d=0.6)
    keys.update(change)
    with pytest.raises(TypeError, match=message):
        ringfocus.study(ringfocus.CosineFeed(60, 10), **keys)


def test_a_key_of_300000_parts_is_refused_not_fatal():
    # In a child interpreter: a parser that overflowed its stack would end
    # it, not raise.
    code = ("import ringfocus\n"
            "try:\n"
            "    ringfocus.study(ringfocus.CosineFeed(60, 10), diameter=20,\n"
            "        frequency_ghz=12, focal_length=8,\n"
            "        subreflector_diameter=3, effective_f_over_d=0.6,\n"
            "        **{'.'.join(['a'] * 300000): 1})\n"
            "except TypeError:\n"
            "    print('refused')\n")
    child = subprocess.run([sys.executable, "-c", code], capture_output=True,
                           text=True, timeout=60, env=os.environ)
    assert child.returncode == 0, child.stderr[-500:]
    assert child.stdout == "refused\n"


def test_ctrl_c_interrupts_a_long_study():
    # A million designs on one worker; SIGINT from a timer thread, as
    # Ctrl-C would send it, raises KeyboardInterrupt out of the call.
    keys = dict(diameter=20, frequency_ghz=12, focal_length=(6, 10, 0.00401),
                subreflector_diameter=(2, 4, 0.00201),
                effective_f_over_d=0.6)
    timer = threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            ringfocus.study(ringfocus.CosineFeed(60, 10), workers=1, **keys)
    finally:
        timer.cancel()


# A range as a tuple or by name, or its own values as a list or an array:
# the same designs.
@pytest.mark.parametrize("form", [
    lambda f, t, s, values: {"from": f, "to": t, "step": s},
    lambda f, t, s, values: list(values),
    lambda f, t, s, values: np.array(values),
])
def test_ranges_in_every_form(form):
    keys = dict(diameter=20, frequency_ghz=12, focal_length=8)
    tuples = ringfocus.study(ringfocus.CosineFeed(60, 10),
                             subreflector_diameter=(2, 4, 0.5),
                             effective_f_over_d=(0.4, 0.8, 0.1), **keys)
    values = tuples["grid"]["values"]
    other = ringfocus.study(
        ringfocus.CosineFeed(60, 10),
        subreflector_diameter=form(2, 4, 0.5, values["subreflector_diameter"]),
        effective_f_over_d=form(0.4, 0.8, 0.1, values["effective_f_over_d"]),
        **keys)
    assert other["grid"]["shape"] == (5, 5)
    assert np.array_equal(tuples["total_db"], other["total_db"])


def test_an_array_is_the_grids_values():
    keys = dict(diameter=20, frequency_ghz=12, focal_length=8,
                effective_f_over_d=0.6)
    feed = ringfocus.CosineFeed(60, 10)
    # Three values, not from 2.0 to 2.5 in steps of 3.0.
    three = ringfocus.study(feed, subreflector_diameter=np.arange(2.0, 3.01, 0.5),
                            **keys)
    assert list(three["subreflector_diameter"]) == [2.0, 2.5, 3.0]
    fine = ringfocus.study(feed, subreflector_diameter=np.linspace(1, 5, 41),
                           **keys)
    assert fine["grid"]["shape"] == (41,)
    # Each design of an uneven list is the study of that one number.
    uneven = [1.5, 1.6, 2.4, 4.0]
    listed = ringfocus.study(feed, subreflector_diameter=uneven, **keys)
    for i, ds in enumerate(uneven):
        alone = ringfocus.study(feed, subreflector_diameter=ds, **keys)
        assert listed["total_db"][i] == alone["total_db"][0]
    # The refinement between uneven values stays within their span and
    # finds no worse than the grid.
    refined = listed["refined_best"]
    assert uneven[0] <= refined["subreflector_diameter"] <= uneven[-1]
    assert refined["total_db"] >= listed["best"]["total_db"]


@pytest.mark.parametrize("value", [
    (2, 4), (2, 4, 0.5, 1), {"from": 2, "to": 4},
    {"from": 2, "to": 4, "step": 0.5, "by": 1}, {"start": 2, "to": 4, "step": 1},
])
def test_a_range_has_from_to_and_step(value):
    with pytest.raises(ValueError, match="from, to, step"):
        ringfocus.study(ringfocus.CosineFeed(60, 10), diameter=20,
                        frequency_ghz=12, focal_length=8,
                        subreflector_diameter=value, effective_f_over_d=0.6)


def test_aperture_diameter_judges_rays_near_the_feed():
    # Ds 1.0, f/D 0.6 of the 20 m dish: the rays pass the feed 4.49 cm from
    # the axis, inside a 9 cm horn and outside the 6.1 cm one estimated from
    # 60 degrees at 10 dB; at Ds 1.1, 5.4 cm.
    keys = dict(diameter=20, frequency_ghz=10, focal_length=8,
                subreflector_diameter=(1.0, 1.1, 0.1), effective_f_over_d=0.6)
    feed = ringfocus.CosineFeed(60, 10)
    near = "Warning: rays pass within the feed's aperture radius; the feed " \
           "blocks them"
    given = ringfocus.study(feed, aperture_diameter=0.09, **keys)
    assert list(given["warning"]) == [near, None]
    estimated = ringfocus.study(feed, **keys)
    assert list(estimated["warning"]) == [None, None]
    with pytest.raises(ValueError, match="aperture_diameter must be positive"):
        ringfocus.study(feed, aperture_diameter=-1, **keys)


def test_rows_go_straight_into_pandas():
    pandas = pytest.importorskip("pandas")
    keys, feed, _ = STUDIES["edge_taper"]
    result = ringfocus.study(feed, **keys)
    frame = pandas.DataFrame(result["rows"])
    assert list(frame.columns) == COLUMNS + PO_COLUMNS
    assert len(frame) == len(result["total_db"])
    best = frame.loc[result["best"]["index"]]
    assert best["total_db"] == result["best"]["total_db"]
    assert best["warning"] is None


# A small grid at a low frequency, chosen by physical optics among the
# designs near the best, with the chosen design's tolerances and struts; at
# 6 GHz the smallest subreflector is 8 wavelengths across, the least
# physical optics evaluates.
PHYSICAL_OPTICS_STUDY = dict(
    diameter=3, frequency_ghz=6, focal_length=1.2,
    subreflector_diameter=(0.4, 0.6, 0.1), effective_f_over_d=(0.5, 0.9, 0.1),
    analysis="physical-optics-near-best",
    tolerance={"steps": [0.25, 0.5],
               "kinds": ["feed lateral", "subreflector axial"]},
    struts={"count": 3, "width": 0.05, "foot_radius": 1.2})


def test_physical_optics_tolerance_and_struts_equal_the_programs(tmp_path):
    feed = ringfocus.CosineFeed(60, 10)
    rows, report = run_program(tmp_path, PHYSICAL_OPTICS_STUDY,
                               "{ beamwidth = 60, level = 10 }")
    result = ringfocus.study(feed, **PHYSICAL_OPTICS_STUDY)
    chosen = result["chosen_design"]
    assert chosen == report["chosen_design"]
    # Each part asked for is there, computed by the analysis asked for.
    assert chosen["analysis"] == "physical-optics-near-best"
    assert chosen["gain_by"] == "physical optics"
    assert [k["kind"] for k in chosen["tolerance"]["kinds"]] == \
        ["feed lateral", "subreflector axial"]
    assert chosen["struts"]["count"] == 3
    assert result["regions_by"] == "physical-optics-near-best"
    for key in ["grid_best", "refinement_gain_db", "regions_by",
                "within_0_1_db", "within_0_5_db", "best_design",
                "best_on_edge", "ten_best", "warning_counts",
                "physical_optics"]:
        assert result[key] == report[key], key
    same_design(report["refined_best"], result["refined_best"])
    same_design(report["grid_best"], result["best"])
    # The physical-optics columns, as the CSV's: empty where the pass did
    # not evaluate a design.
    evaluated = [i for i, row in enumerate(rows) if row["diffraction_db"]]
    assert evaluated
    for column in ["diffraction_db", "crosspol_db"]:
        values = result[column]
        assert all(same_float(row[column], values[i])
                   for i, row in enumerate(rows)), column
    assert list(result["small_subreflector"]) == [
        {"true": True, "false": False, "": None}[row["small_subreflector"]]
        for row in rows]
    # The chosen design is on the grid here, and its inputs read as written.
    assert (chosen["subreflector_diameter"],
            chosen["effective_f_over_d"]) == (0.4, 0.8)


@pytest.mark.parametrize("change", [
    dict(analysis="rays"),
    dict(tolerance={"steps": [0.5, 0.1]}),
    dict(tolerance={"steps": [0.001]}),
    dict(tolerance={"kinds": ["feed lateral", "feed sideways"]}),
    dict(tolerance={"kinds": ["feed tilt", "feed tilt"]}),
    dict(struts={"count": 65, "width": 0.1, "foot_radius": 5}),
    dict(struts={"count": 3, "width": -0.1, "foot_radius": 5}),
    dict(struts={"count": 3, "width": 0.1, "foot_radius": 50}),
    dict(struts={"count": 3, "width": 0.1}),
    dict(tolerance={"step": [0.5]}),
    dict(struts={"count": 3, "width": 0.1, "foot_radius": 5, "angle": 0}),
    dict(hub="wood"),
    dict(compliance={}),
    dict(compliance={"envelopes": ["itu-s999"]}),
    dict(compliance={"envelopes": ["itu-s580"], "plane": 400}),
    dict(compliance={"envelopes": ["itu-s580"], "angle": 0}),
])
def test_study_tables_are_refused_as_the_program(tmp_path, change):
    keys = dict(diameter=20, frequency_ghz=2, focal_length=8,
                subreflector_diameter=3, effective_f_over_d=0.6)
    keys.update(change)
    done = run_program(tmp_path, keys, "{ beamwidth = 60, level = 10 }",
                       check=False)
    assert done.returncode != 0
    # "ringfocus-study: s.toml:LINE: MESSAGE"
    message = done.stderr.splitlines()[0].split(": ", 2)[2]
    with pytest.raises(ValueError) as refused:
        ringfocus.study(ringfocus.CosineFeed(60, 10), **keys)
    assert str(refused.value) == message


@pytest.mark.parametrize("change, message", [
    (dict(analysis=1), "analysis must be"),
    (dict(tolerance=[0.5]), "tolerance must be a dict"),
    (dict(tolerance={"steps": 0.5}), "tolerance.steps must be a list"),
    (dict(tolerance={"steps": ["0.5"]}), "tolerance.steps must be a number"),
    (dict(struts={"count": 3.0, "width": 0.1, "foot_radius": 5}),
     "struts.count must be a whole number"),
    (dict(hub=1), "hub must be a string"),
    (dict(compliance={"envelopes": "itu-s580"}),
     "compliance.envelopes must be a list of envelope names"),
    (dict(compliance={"envelopes": ["itu-s580"], "require": 1}),
     "compliance.require must be true or false"),
])
def test_study_tables_of_the_wrong_type(change, message):
    keys = dict(diameter=20, frequency_ghz=2, focal_length=8,
                subreflector_diameter=3, effective_f_over_d=0.6)
    keys.update(change)
    with pytest.raises(TypeError, match=message):
        ringfocus.study(ringfocus.CosineFeed(60, 10), **keys)


def test_no_struts_and_no_tolerance_are_left_out():
    keys = dict(diameter=20, frequency_ghz=2, focal_length=8,
                subreflector_diameter=(2, 3, 0.5), effective_f_over_d=0.6)
    feed = ringfocus.CosineFeed(60, 10)
    plain = ringfocus.study(feed, **keys)
    assert plain["chosen_design"]["tolerance"] is None
    assert plain["chosen_design"]["struts"] is None
    assert plain["chosen_design"]["gain_by"] == "ray optics"
    assert np.isnan(plain["diffraction_db"]).all()
    none = ringfocus.study(feed, tolerance=False,
                           struts={"count": 0, "width": 0.1, "foot_radius": 5},
                           **keys)
    assert none["chosen_design"] == plain["chosen_design"]
    defaults = ringfocus.study(feed, tolerance=True, **keys)
    assert [k["kind"] for k in defaults["chosen_design"]["tolerance"]["kinds"]] \
        == ["feed lateral", "feed axial", "feed tilt", "subreflector lateral",
            "subreflector axial", "subreflector tilt"]


def test_grid_values_read_as_written_and_join_across_studies():
    keys = dict(diameter=20, frequency_ghz=12, focal_length=8,
                subreflector_diameter=2.5)
    feed = ringfocus.CosineFeed(60, 10)
    wide = ringfocus.study(feed, effective_f_over_d=(0.3, 1.2, 0.1), **keys)
    narrow = ringfocus.study(feed, effective_f_over_d=(0.5, 0.9, 0.1), **keys)
    fd = wide["effective_f_over_d"]
    assert list(fd) == [0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2]
    assert list(wide["grid"]["values"]["effective_f_over_d"]) == list(fd)
    assert np.count_nonzero(fd == 0.7) == 1
    # The same f/D is the same design in both.
    at = {v: t for v, t in zip(fd, wide["total_db"])}
    for v, t in zip(narrow["effective_f_over_d"], narrow["total_db"]):
        assert at[v] == t


def test_compliance_and_hub_equal_the_programs(tmp_path):
    keys = dict(diameter=3, frequency_ghz=3, focal_length=1.2,
                subreflector_diameter=(0.4, 0.6, 0.1),
                effective_f_over_d=(0.5, 0.9, 0.1), hub="absorbing",
                compliance={"envelopes": ["itu-s580", "fcc-25.209-a1"],
                            "plane": 30, "require": True})
    _, report = run_program(tmp_path, keys, "{ beamwidth = 60, level = 10 }")
    result = ringfocus.study(ringfocus.CosineFeed(60, 10), **keys)
    assert result["compliance"]["hub"] == "absorbing"
    assert [e["envelope"] for e in result["compliance"]["envelopes"]] == \
        ["itu-s580", "fcc-25.209-a1"]
    for key in ["compliance", "chosen_design"]:
        assert result[key] == report[key], key
    # A user's envelope is a file beside a study file.
    with pytest.raises(ValueError, match="envelope_file is a file"):
        ringfocus.study(ringfocus.CosineFeed(60, 10),
                        **dict(keys, compliance={"envelope_file": "e.txt"}))
