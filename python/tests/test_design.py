"""Design: its dimensions, warning and refusals against the dialog's report,
and its profile arrays against the machining table and the Ticra files."""
import math
import os
import subprocess

import numpy as np
import pytest

import ringfocus
from conftest import example_lines, exponent, fixed

# The dimension block: label, attribute, width and decimals of its field.
DIMENSIONS = [
    (" Axis offset d:             ", "axis_offset", 9, 5),
    (" Effective f/D:             ", "effective_f_over_d", 9, 5),
    (" Main Vertex to feed:       ", "main_vertex_to_feed", 9, 4),
    (" Feed to subreflect.:       ", "feed_to_subreflector", 9, 4),
    (" Main reflector depth:      ", "main_depth", 9, 4),
    (" Vertex to subr. Top:       ", "vertex_to_subreflector_top", 9, 4),
    (" Axis tilt:                 ", "axis_tilt", 9, 2),
    (" Ellipse 2*C:               ", "ellipse_2c", 9, 4),
    (" Eccentricity:              ", "eccentricity", 9, 5),
]


# Every question after the dimension block declined, then the end.
NO_OUTPUTS = ["n"] * 7 + [0, 0]


def dimension_block(lines, design):
    """The report's dimension lines and the same lines from the design."""
    reported = [line for line in lines
                if any(line.startswith(label) for label, *_ in DIMENSIONS)]
    ours = [label + fixed(getattr(design, name), width, decimals)
            for label, name, width, decimals in DIMENSIONS]
    return reported[:len(DIMENSIONS)], ours


@pytest.mark.parametrize("report, inputs", [
    ("typical-report.txt", (8, 20, 3, 0.6)),
    ("wide-feed-report.txt", (6, 16, 4, 0.35)),
])
def test_dimensions_print_as_the_examples(report, inputs):
    # The f/D fourth, as in the dialog.
    design = ringfocus.Design(*inputs, numbers="dialog")
    reported, ours = dimension_block(example_lines(report), design)
    assert ours == reported
    # The design warns as its report does (the wide feed's rays cross the
    # axis below the feed).
    warned = [line.strip() for line in example_lines(report)
              if line.startswith(" Warning:")]
    assert design.warning == (warned[0] if warned else None)
    # The header's angle line prints the feed's half-angle.
    angle = " Feed subtended angle:      " + fixed(design.feed_half_angle, 9, 2)
    assert angle in example_lines(report)


def test_subtended_angle_is_the_negative_answer(run_dialog):
    design = ringfocus.Design(10, 40, 4, subtended_angle=60, numbers="dialog")
    lines = run_dialog([10, 40, 4, -60, *NO_OUTPUTS])
    reported, ours = dimension_block(lines, design)
    assert ours == reported
    assert design.effective_f_over_d == pytest.approx(0.9330, abs=5e-5)
    assert design.feed_half_angle == pytest.approx(30.0, abs=5e-5)


# Inputs whose report warns, one for each warning: no reflector pair, or a
# feed caught in its own rays.
WARNING_CASES = [
    ((0.5, 1, 0.5, 0.1), "profile folds back"),
    ((8, 20, 5, 0.425), "rays pass through the feed"),
    ((8, 20, 3, 0.225), "the feed sits inside the subreflector"),
    ((0.5, 1, 3, 0.1), "a dimension is not finite"),
    ((0.5, 1, 3, 10), "path-length condition not solved"),
    ((0.5, 1, 10, 2), "eccentricity outside 0 to 1"),
    ((0.5, 5, 10, 0.1), "subreflector not smaller than main"),
]


@pytest.mark.parametrize("inputs, cause", WARNING_CASES)
def test_warning_is_the_reports_line(run_dialog, inputs, cause):
    design = ringfocus.Design(*inputs[:3], effective_f_over_d=inputs[3])
    lines = run_dialog([*inputs, *NO_OUTPUTS])
    warnings = [line for line in lines if line.startswith(" Warning:")]
    assert warnings == [" " + design.warning]
    assert cause in design.warning
    # The dimensions are kept as the dialog printed them, not a design.
    reported, ours = dimension_block(lines, design)
    assert ours == reported


# The neighbours of the feed's warnings: rays that cross the axis above
# the feed, a feed outside the cup (f/D 0.275: its rays still cross below).
@pytest.mark.parametrize("inputs, warned", [
    ((8, 20, 5, 0.45), False),
    ((8, 20, 3, 0.275), True),
])
def test_feed_warnings_neighbours(run_dialog, inputs, warned):
    design = ringfocus.Design(*inputs[:3], effective_f_over_d=inputs[3])
    lines = run_dialog([*inputs, *NO_OUTPUTS])
    warnings = [line[1:] for line in lines if line.startswith(" Warning:")]
    assert warnings == ([design.warning] if warned else [])
    if warned:
        assert "rays pass through the feed" in design.warning
    else:
        assert design.warning is None


REFUSALS = [
    (dict(focal_length=0), "Focal length must be positive"),
    (dict(focal_length=-8), "Focal length must be positive"),
    (dict(focal_length=math.nan), "Focal length must be positive"),
    (dict(diameter=0), "Diameter must be positive"),
    (dict(diameter=-20), "Diameter must be positive"),
    (dict(diameter=math.inf), "Diameter must be positive"),
    (dict(diameter=1e39), "Diameter must be positive"),  # beyond single
    (dict(subreflector_diameter=0), "Subreflector diameter must be positive"),
    (dict(subreflector_diameter=math.nan),
     "Subreflector diameter must be positive"),
    (dict(effective_f_over_d=0), "Effective f/D must not be zero"),
    (dict(effective_f_over_d=math.nan), "Effective f/D must be finite"),
    (dict(effective_f_over_d=-math.inf), "Effective f/D must be finite"),
    (dict(effective_f_over_d=-0.6), "Effective f/D must be positive"),
    (dict(effective_f_over_d=None, subtended_angle=0),
     "Subtended angle must be positive"),
    (dict(effective_f_over_d=None, subtended_angle=-90),
     "Subtended angle must be positive"),
    (dict(effective_f_over_d=None, subtended_angle=math.inf),
     "Subtended angle must be finite"),
]


@pytest.mark.parametrize("change, message", REFUSALS)
def test_meaningless_inputs_raise_the_dialogs_message(change, message):
    arguments = dict(focal_length=8, diameter=20, subreflector_diameter=3,
                     effective_f_over_d=0.6)
    arguments.update(change)
    with pytest.raises(ValueError) as raised:
        ringfocus.Design(**arguments)
    assert str(raised.value) == message


@pytest.mark.parametrize("answers, message", [
    ([8, 0], "Diameter must be positive"),
    ([8, 20, 3, 0], "Effective f/D must not be zero"),
])
def test_dialog_refuses_with_the_same_texts(run_dialog, answers, message):
    # From a pipe the dialog's refusal is its fault message.
    run_dialog(answers)
    assert run_dialog.status == 1
    assert run_dialog.errors.splitlines()[0] == f"ringfocus: {message}"


@pytest.mark.parametrize("feed", [{}, dict(effective_f_over_d=0.6,
                                            subtended_angle=90)])
def test_exactly_one_feed_answer(feed):
    with pytest.raises(TypeError, match="exactly one"):
        ringfocus.Design(8, 20, 3, **feed)


@pytest.fixture(scope="module")
def typical():
    return ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)


def test_machining_rows_print_as_the_report(typical):
    lines = example_lines("typical-report.txt")
    first = lines.index("   Diameter   Depth  ") + 1
    rows = lines[first:first + 13]
    # The dialog's diameters: (i - 1) step + start in single precision.
    diameters = np.arange(13, dtype=np.float32) * np.float32(0.25)
    depths = typical.machining(diameters)
    ours = [fixed(d, 10, 3) + fixed(z, 9, 3)
            for d, z in zip(diameters, depths)]
    assert ours == rows


def ticra_rows(name):
    lines = example_lines(name)
    title, counts = lines[0], lines[1]
    count = int(counts[:4])
    return title, [(row[:18], row[18:]) for row in lines[2:2 + count]]


@pytest.mark.parametrize("name, method", [
    ("typical-sub-ticra.txt", "subreflector_profile"),
    ("typical-main-ticra.txt", "main_profile"),
])
def test_profiles_match_the_ticra_files(typical, name, method):
    _, rows = ticra_rows(name)
    radii = np.array([float(r) for r, _ in rows])
    heights = getattr(typical, method)(radii)
    assert [(exponent(r, 18, 10), exponent(z, 18, 10))
            for r, z in zip(radii, heights)] == rows


def test_profile_planes(typical):
    # The main reflector's height is 0 at the parabola's vertex (radius d);
    # the subreflector's top lies vertex_to_subreflector_top above the
    # main-vertex plane, where the machining depth is 0.
    assert typical.main_profile([typical.axis_offset])[0] == pytest.approx(
        0, abs=1e-12)
    assert typical.subreflector_profile([0])[0] == pytest.approx(
        typical.vertex_to_subreflector_top, abs=5e-5)
    assert typical.machining([0])[0] == pytest.approx(0, abs=5e-4)


@pytest.mark.parametrize("method", ["machining", "subreflector_profile",
                                    "main_profile"])
@pytest.mark.parametrize("shape", [(0,), (1,), (100000,), (4, 25)])
def test_arrays_keep_their_shape_and_elements(typical, method, shape):
    # Up to the subreflector's rim, Ds/2 = 1.5, for its profile.
    top = 1.5 if method == "subreflector_profile" else 3
    values = np.linspace(0, top, math.prod(shape)).reshape(shape)
    result = getattr(typical, method)(values)
    assert result.shape == shape
    assert result.dtype == np.float64
    if values.size:
        # Element by element the same as one value at a time.
        picks = values.flat[[0, values.size // 2, -1]]
        for value, got in zip(picks, result.flat[[0, values.size // 2, -1]]):
            assert getattr(typical, method)([value])[0] == got


@pytest.mark.parametrize("method", ["machining", "subreflector_profile",
                                    "main_profile"])
@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf, 1e39])
def test_non_finite_values_are_refused(typical, method, bad):
    with pytest.raises(ValueError, match="must be finite"):
        getattr(typical, method)([0.5, bad])


def test_help_reads_as_a_reference():
    text = ringfocus.Design.__doc__
    assert "effective_f_over_d" in text and "ValueError" in text
    for name in ["machining", "subreflector_profile", "main_profile"]:
        assert "plane" in getattr(ringfocus.Design, name).__doc__
    for name, *_ in [(n,) for _, n, _, _ in DIMENSIONS] + [("warning",)]:
        assert getattr(ringfocus.Design, name).__doc__


# F 6, D 16, f/D 0.4: the single-precision search alone stalls from Ds 5.4
# to 6.0 (and in millimetres at 6.2 too); the path-length residual has one
# clean root, d = 1.18122 at Ds 5.6.
@pytest.mark.parametrize("numbers", ["accurate", "dialog"])
@pytest.mark.parametrize("scale", [1, 1000])
def test_every_design_that_exists_is_solved(numbers, scale):
    for ds in (5.2, 5.4, 5.6, 5.8, 6.0, 6.2):
        design = ringfocus.Design(6 * scale, 16 * scale, ds * scale,
                                  effective_f_over_d=0.4, numbers=numbers)
        # Solved; the feed may still be caught in its own rays.
        assert "path-length" not in (design.warning or ""), ds
        assert 0 < design.axis_offset / scale < ds / 2
    design = ringfocus.Design(6 * scale, 16 * scale, 5.6 * scale,
                              effective_f_over_d=0.4, numbers=numbers)
    assert design.axis_offset / scale == pytest.approx(1.18122, abs=5e-6)


# The accurate design is the dialog's, solved to the last bits of a double:
# the dimensions agree within the dialog's solver and rounding errors.
@pytest.mark.parametrize("inputs", [(8, 20, 3, 0.6), (6, 16, 4, 0.35),
                                    (8, 20, 2.3, 0.88)])
def test_accurate_dimensions_agree_with_the_dialogs(inputs):
    accurate = ringfocus.Design(*inputs)
    dialog = ringfocus.Design(*inputs, numbers="dialog")
    ds = inputs[2]
    for name in ("axis_offset", "main_vertex_to_feed", "feed_to_subreflector",
                 "main_depth", "ellipse_2c"):
        assert getattr(accurate, name) == pytest.approx(
            getattr(dialog, name), abs=3e-5 * ds + 2e-6 * inputs[1]), name
    # The dialog's 2c is the root of a difference of squares in floats.
    assert accurate.eccentricity == pytest.approx(dialog.eccentricity,
                                                  abs=3e-5)
    assert accurate.axis_tilt == pytest.approx(dialog.axis_tilt, abs=0.01)
    assert accurate.feed_half_angle == pytest.approx(dialog.feed_half_angle,
                                                     abs=1e-5)


def test_numbers_is_accurate_or_dialog():
    with pytest.raises(ValueError, match="accurate"):
        ringfocus.Design(8, 20, 3, effective_f_over_d=0.6, numbers="exact")


def test_repr_is_the_call_that_makes_the_design():
    for design, text in [
        (ringfocus.Design(8, 20, 3, effective_f_over_d=0.6),
         "Design(focal_length=8.0, diameter=20.0, subreflector_diameter=3.0, "
         "effective_f_over_d=0.6)"),
        (ringfocus.Design(0.5, 5, 10, subtended_angle=40, numbers="dialog",
                          aperture_diameter=0.25),
         "Design(focal_length=0.5, diameter=5.0, subreflector_diameter=10.0, "
         "subtended_angle=40.0, numbers='dialog', aperture_diameter=0.25)"),
    ]:
        assert repr(design) == text
        assert eval("ringfocus." + text) == design


def test_version_is_the_programs():
    program = os.environ.get("RINGFOCUS_PROGRAM")
    if not program:
        pytest.skip("RINGFOCUS_PROGRAM names no program to compare with")
    done = subprocess.run([program, "--version"], capture_output=True,
                          text=True, check=True)
    assert done.stdout.split()[-1] == ringfocus.__version__
