"""help() is the reference: every public callable's docstring names each of
its parameters with its default, what it returns and what it raises; every
value travels (pickle, deepcopy), compares equal by its arguments and shows
them."""
import copy
import pickle
import re

import numpy as np
import pytest

import ringfocus

SIGNATURE = re.compile(r"^(?:\d+\. )?[\w.]*\((.*)\)(?: -> .*)?$")


def parameters(doc):
    """The parameter names of pybind11's signature lines, self and **keys
    left out."""
    names = []
    for line in doc.splitlines():
        match = SIGNATURE.match(line)
        if match:
            for name in re.findall(r"(?:^|, )(\w+): ", match.group(1)):
                if name != "self" and name not in names:
                    names.append(name)
    return names


def public_callables():
    """(name, the doc that describes it, its signature's doc, whether it
    returns) of every function, constructor and method of the module."""
    found = []
    for attribute in dir(ringfocus):
        value = getattr(ringfocus, attribute)
        if attribute.startswith("_"):
            continue
        if isinstance(value, type):
            if "__init__" in vars(value) and parameters(value.__init__.__doc__):
                found.append((attribute, value.__doc__,
                              value.__init__.__doc__, False))
            for member, method in vars(value).items():
                if member.startswith("_") or isinstance(method, property) \
                        or not callable(method):
                    continue
                found.append((f"{attribute}.{member}", method.__doc__,
                              method.__doc__, True))
        elif callable(value):
            found.append((attribute, value.__doc__, value.__doc__, True))
    return found


CALLABLES = public_callables()


def test_the_walk_finds_every_kind_of_callable():
    names = {name for name, *_ in CALLABLES}
    assert {"study", "Design", "CosineFeed", "TabulatedFeed",
            "Design.illuminate", "Design.write_champ", "Illumination.cut",
            "PerturbedDesign.write_cut"} <= names


@pytest.mark.parametrize("name, doc, signature, returns", CALLABLES,
                         ids=[c[0] for c in CALLABLES])
def test_docstring_is_a_reference(name, doc, signature, returns):
    assert doc, name
    for parameter in parameters(signature):
        entry = re.search(rf"^{parameter} : .*?(?=^\S|\Z)", doc,
                          re.M | re.S)
        assert entry, f"{name}: no entry for {parameter}"
        assert "default" in entry.group(0), f"{name}: {parameter}'s default"
    assert re.search(r"^Raises\n------\n", doc, re.M), name
    if returns:
        assert re.search(r"^Returns\n-------\n", doc, re.M), name
    # The feed's type is shown by its classes, not as pybind11's "handle".
    assert "handle" not in signature, name


@pytest.fixture(scope="module")
def values():
    """One of every value type, each with a twin made from other inputs,
    and a figure that must survive a round trip."""
    design = ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)
    other = ringfocus.Design(8, 20, 3, effective_f_over_d=0.61)
    cosine = ringfocus.CosineFeed(60, 10)
    angles = np.linspace(0, 180, 37)
    table = ringfocus.TabulatedFeed(angles, -angles / 2, -angles / 3)
    return [
        (design, other, lambda v: v.axis_offset),
        (ringfocus.Design(0.5, 5, 10, subtended_angle=40, numbers="dialog",
                          aperture_diameter=0.2),
         ringfocus.Design(0.5, 5, 10, subtended_angle=40), lambda v:
         v.warning),
        (cosine, ringfocus.CosineFeed(60, 11), lambda v: v.level),
        (ringfocus.EdgeTaperFeed(-12), ringfocus.EdgeTaperFeed(-11),
         lambda v: v.edge_taper),
        (ringfocus.CosQFeed(8.5), ringfocus.CosQFeed(8), lambda v: v.q),
        (table, ringfocus.TabulatedFeed(angles, -angles / 2),
         lambda v: design.illuminate(v).spillover_db),
        (design.illuminate(cosine), other.illuminate(cosine),
         lambda v: v.taper_db),
        (design.illuminate(table, analysis="physical-optics",
                           frequency_ghz=2),
         # (in feet, 3 ft is 6 wavelengths at 2 GHz: too small for it)
         design.illuminate(table, analysis="physical-optics",
                           frequency_ghz=2.5),
         lambda v: v.directivity_db(2)),
        (design.perturbed(cosine, 2, feed_offset=(0.01, 0, 0),
                          struts=(3, 0.05, 6)),
         design.perturbed(cosine, 2, feed_offset=(0.02, 0, 0),
                          struts=(3, 0.05, 6)),
         lambda v: v.directivity_db),
    ]


def test_every_value_travels_by_its_inputs(values):
    for value, other, figure in values:
        name = type(value).__name__
        for copied in (pickle.loads(pickle.dumps(value)),
                       copy.deepcopy(value), copy.copy(value)):
            assert copied == value and hash(copied) == hash(value), name
            assert figure(copied) == figure(value), name
            assert repr(copied) == repr(value), name
        assert value != other and other != value, name
        assert value != object(), name


def test_repr_is_the_call_that_makes_the_value(values):
    short = ringfocus.TabulatedFeed([0, 90, 180], [0, -10, -70])
    assert repr(short) == ("TabulatedFeed(angles=[0.0, 90.0, 180.0], "
                           "levels=[0.0, -10.0, -70.0], second_plane=None)")
    shown = 0
    for v in [short] + [v for pair in values for v in pair[:2]]:
        # A long table is shown by its ends, as numpy shows an array.
        if "..." not in repr(v):
            assert eval(repr(v), dict(vars(ringfocus))) == v
            shown += 1
    assert shown == 1 + 2 * len(values) - 4


def test_notebooks_show_the_key_figures(values):
    design, lit = values[0][0], values[6][0]
    po, moved = values[7][0], values[8][0]
    for value, shown in [
            (design, [f"{design.axis_offset:.6g}", "Axis offset d"]),
            (values[2][0], ["beamwidth", "60.0", "n = "]),
            (lit, [f"{lit.spillover_db:.6g}", f"{lit.taper_db:.6g}"]),
            (po, [f"{po.diffraction_db:.6g}", "Gain at 2 GHz"]),
            (moved, [f"{moved.directivity_db:.6g}",
                     f"{moved.blockage_db:.6g}"])]:
        html = value._repr_html_()
        assert html.startswith("<table><caption>")
        for text in shown:
            assert text in html, (type(value).__name__, text)


def _offset(design):
    return design.axis_offset


def test_values_cross_to_a_worker_process_and_back(values):
    import concurrent.futures
    import multiprocessing
    design = values[0][0]
    context = multiprocessing.get_context("spawn")
    with concurrent.futures.ProcessPoolExecutor(1, mp_context=context) as pool:
        assert pool.submit(_offset, design).result() == design.axis_offset
        assert pool.submit(copy.copy, values[6][0]).result() == values[6][0]
