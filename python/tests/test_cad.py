"""write_step, write_stl and write_dxf: the viewer's CAD files of the
typical design, and the DXF read back by a DXF reader."""
import math
import os
import struct

import pytest

import ringfocus
from conftest import EXAMPLES

ezdxf = pytest.importorskip("ezdxf")
CAD = EXAMPLES / "cad-typical"


@pytest.fixture(scope="module")
def typical():
    return ringfocus.Design(8, 20, 3, effective_f_over_d=0.6)


WRITERS = [
    ("design1.step", "write_step", ()),
    ("design1-main.stl", "write_stl", ("main",)),
    ("design1-sub.stl", "write_stl", ("sub",)),
    ("design1.dxf", "write_dxf", ()),
]


@pytest.mark.parametrize("name, method, arguments", WRITERS)
def test_same_bytes_as_the_viewer(typical, tmp_path, name, method, arguments):
    if method == "write_step" and not (CAD / name).exists():
        pytest.skip("no STEP example")
    path = tmp_path / name
    getattr(typical, method)(path, *arguments)
    assert path.read_bytes() == (CAD / name).read_bytes()


def test_dxf_read_back(typical):
    """Both profiles on their curves to the dialog's single precision (its
    dimensions are floats, about 1e-6 D from the double solution): the main
    reflector against its parabola in closed form, the subreflector against
    the dialog's own profile; the feed on the axis at its printed height."""
    doc = ezdxf.readfile(CAD / "design1.dxf")
    assert doc.header.get("$INSUNITS") == 6  # metres
    entities = {}
    for e in doc.modelspace():
        entities.setdefault(e.dxf.layer, []).append(e)
    assert sorted(entities) == ["AXIS", "FEED", "MAIN", "SUB"]
    D = typical.diameter
    F, d, Ds = typical.focal_length, typical.axis_offset, 3.0
    main = list(entities["MAIN"][0].points())
    assert main[0][0] == pytest.approx(Ds / 2, abs=1e-12)
    assert main[-1][0] == pytest.approx(D / 2, abs=1e-12)
    for rho, z, _ in main:
        exact = ((rho - d) ** 2 - (Ds / 2 - d) ** 2) / (4 * F)
        assert z == pytest.approx(exact, abs=2e-6 * D)
    sub = list(entities["SUB"][0].points())
    assert sub[0][0] == 0 and sub[-1][0] == pytest.approx(Ds / 2, abs=1e-9)
    radii = [p[0] for p in sub]
    for (rho, z, _), dialog in zip(sub, typical.subreflector_profile(radii)):
        assert z == pytest.approx(dialog, abs=2e-6 * D)
    (feed,) = entities["FEED"]
    assert feed.dxftype() == "POINT"
    assert feed.dxf.location[0] == 0
    assert feed.dxf.location[1] == pytest.approx(typical.main_vertex_to_feed,
                                                 abs=2e-6 * D)


def test_stl_tolerance_and_header(typical, tmp_path):
    """A coarser tolerance gives fewer triangles, named in the header."""
    path = tmp_path / "sub.stl"
    typical.write_stl(path, "sub", tolerance=0.02, unit="mm")
    data = path.read_bytes()
    assert data[:80].rstrip() == (
        b"ringfocus subreflector, unit mm, chordal tolerance 0.02")
    (count,) = struct.unpack_from("<I", data, 80)
    assert len(data) == 84 + 50 * count
    assert count < len((CAD / "design1-sub.stl").read_bytes()) // 50


REFUSED = [
    ("write_step", dict(thickness=-1.0), ValueError, "thickness"),
    ("write_step", dict(thickness=25.0), ValueError, "thickness"),
    ("write_step", dict(unit="cm"), ValueError, "unit"),
    ("write_stl", dict(which="top"), ValueError, "which"),
    ("write_stl", dict(which="main", tolerance=1e-9), ValueError, "tolerance"),
    ("write_dxf", dict(tolerance=0.5), ValueError, "tolerance"),
]


@pytest.mark.parametrize("method, keys, error, text", REFUSED)
def test_refusals(typical, tmp_path, method, keys, error, text):
    path = tmp_path / "out"
    with pytest.raises(error, match=text):
        getattr(typical, method)(path, **keys)
    assert not path.exists()


def test_unwritable_path_raises_oserror_and_leaves_nothing(typical, tmp_path):
    blocker = tmp_path / "file"
    blocker.write_text("kept")
    with pytest.raises(OSError):
        typical.write_dxf(blocker / "profiles.dxf")
    assert blocker.read_text() == "kept"
    assert os.listdir(tmp_path) == ["file"]
