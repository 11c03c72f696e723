// The STEP file read back with Open CASCADE's own reader, and its text.
#include "cad/step/step_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Solid.hxx>
#include <UnitsMethods.hxx>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string_view>

#include "cad_reference.h"
#include "io/fatal.h"

namespace ringfocus {
namespace {

using testing::cadCases;
using testing::distanceFromCurve;
using testing::mainHeightClosedForm;

// Reads in binary mode, so the text holds the file's exact bytes and two writes can be compared
// byte for byte. A file that cannot be opened gives an empty string rather than an error, which
// the searches of the text then fail on.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One written case: the file is still on disk when this is returned, and the test that asked for
// it removes it.
struct Written {
  std::string path, text;
  CadModel model;
};

// Solves the case, gives it the default thickness, writes it and reads the text back. The path
// depends on the process, the case and the unit alone, so a second call with the same arguments
// replaces the first file and records the same name in the header.
Written writeCase(const testing::CadCase& c, const char* unit) {
  const auto g = solveExactDesign(c.inputs);
  EXPECT_TRUE(g);
  const auto model = cadModel(*g, defaultThickness(*g));
  EXPECT_TRUE(model);
  // Tests run as processes side by side: a file of this process alone.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("ringfocus-step-" + std::to_string(::getpid()) +
                             "-" + c.name + "-" + unit + ".step"))
                               .string();
  writeStep(*model, unit,
            {c.name + ".step", "reflectors of " + c.name, "ringfocus test"},
            path);
  Written written{path, readText(path), *model};
  return written;
}

// Every CARTESIAN_POINT of three coordinates in the file.
std::vector<std::array<double, 3>> cartesianPoints(const std::string& text) {
  std::vector<std::array<double, 3>> points;
  const std::string key = "CARTESIAN_POINT('";
  // Each search resumes one character past the last match, so a record is found once and none is
  // skipped.
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at + 1)) {
    // The point's name lies between the key and this mark and may be empty: in
    // CARTESIAN_POINT('',(1.,2.,3.)) the mark follows the key at once. Adding 3 steps over the
    // quote, comma and bracket to the first number.
    const std::size_t open = text.find("',(", at + key.size());
    if (open == std::string::npos) break;
    const char* p = text.c_str() + open + 3;
    std::array<double, 3> point{};
    int count = 0;
    for (; count < 3; ++count) {
      char* end = nullptr;
      point[count] = std::strtod(p, &end);
      if (end == p) break;
      p = end + 1;
      // A number not followed by a comma is the last one. For (1.,2.,3.) the third stops at the
      // bracket and count becomes 3, so the point is kept; a two-coordinate point such as (0.5,1.)
      // ends with count 2 and is dropped.
      if (*end != ',') {
        ++count;
        break;
      }
    }
    if (count == 3) points.push_back(point);
  }
  return points;
}

// The tolerance holds for each coordinate by itself, so a match lies in a box around the point,
// not a sphere.
bool hasPoint(const std::vector<std::array<double, 3>>& points, double x,
              double y, double z, double tolerance) {
  for (const auto& p : points) {
    if (std::abs(p[0] - x) <= tolerance && std::abs(p[1] - y) <= tolerance &&
        std::abs(p[2] - z) <= tolerance)
      return true;
  }
  return false;
}

// Read back: two solids whose volumes are pi (r2^2 - r1^2) t to 1e-6, and
// every face of revolution within the fit error of the exact surface or
// its copy at the back.
TEST(StepModelTest, ReadBackGivesTheTwoSolids) {
  for (const auto& c : cadCases()) {
    SCOPED_TRACE(c.name);
    const Written w = writeCase(c, "m");
    const ExactDesign& g = w.model.design;
    const double D = c.inputs.mainDiameter;
    STEPControl_Reader reader;
    ASSERT_EQ(reader.ReadFile(w.path.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    const TopoDS_Shape shape = reader.OneShape();
    std::filesystem::remove(w.path);
    // The reader gives lengths in its own unit (millimetres unless set).
    const double scale = 1000.0 / UnitsMethods::GetCasCadeLengthUnit();
    std::vector<TopoDS_Solid> solids;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next())
      solids.push_back(TopoDS::Solid(e.Current()));
    ASSERT_EQ(solids.size(), 2u);
    const double t = w.model.thickness;
    const double r2 = c.inputs.mainDiameter / 2, r1 = c.inputs.subDiameter / 2;
    // The back is the front moved along z, so the solid has the same axial thickness t at every
    // radius and its volume is the area seen along the axis times t, whatever the curve. With r2 =
    // 10, r1 = 1.5 and t = 0.1 the main reflector gives pi (100 - 2.25) 0.1, about 30.71. The
    // subreflector reaches the axis, so its area is a full disc.
    const double mainVolume = std::numbers::pi * (r2 * r2 - r1 * r1) * t;
    const double subVolume = std::numbers::pi * r1 * r1 * t;
    // The solids are told apart by order alone: the writer adds the main reflector to the compound
    // first and the subreflector second.
    for (int k = 0; k < 2; ++k) {
      const bool isMain = k == 0;
      GProp_GProps props;
      BRepGProp::VolumeProperties(solids[k], props);
      // A volume scales with the cube of the length: with the reader in millimetres scale is 1000,
      // and the division by 1e9 gives cubic metres.
      const double volume = props.Mass() / (scale * scale * scale);
      const double exact = isMain ? mainVolume : subVolume;
      EXPECT_NEAR(volume, exact, 1e-6 * exact) << (isMain ? "main" : "sub");

      auto height = [&](double rho) {
        return isMain ? mainHeightClosedForm(c.inputs, g.axisOffset, rho)
                      : subreflectorHeightAt(g, rho);
      };
      // The backs face away from each other: the main reflector thickens downward and the
      // subreflector upward, hence the opposite signs.
      const double back = isMain ? -t : t;
      int curved = 0;
      for (TopExp_Explorer e(solids[k], TopAbs_FACE); e.More(); e.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(e.Current()));
        // The rims' cylinders are left out here, so the count after the loop must be exactly the
        // front and the back.
        if (s.GetType() != GeomAbs_SurfaceOfRevolution) continue;
        ++curved;
        double farthest = 0;
        for (int i = 0; i <= 40; ++i) {
          for (int j = 0; j < 8; ++j) {
            // The u samples stop short of the last parameter because a full turn ends where it
            // began, while v includes both ends of the arc, where i is 0 and 40.
            const double u = s.FirstUParameter() +
                             (s.LastUParameter() - s.FirstUParameter()) * j / 8;
            const double v =
                s.FirstVParameter() +
                (s.LastVParameter() - s.FirstVParameter()) * i / 40;
            const gp_Pnt p = s.Value(u, v);
            const double rho = std::hypot(p.X(), p.Y()) / scale;
            const double z = p.Z() / scale;
            // Nothing marks a face as front or back, so each sample is measured against both
            // curves and the nearer one counts.
            farthest = std::max(
                farthest, std::min(distanceFromCurve(height, rho, z, 0, D),
                                   distanceFromCurve(height, rho, z, back, D)));
          }
        }
        // The floor of 1e-12 D leaves room for rounding where the fit error itself is smaller than
        // that.
        EXPECT_LE(farthest, std::max(w.model.fitError, 1e-12 * D));
      }
      EXPECT_EQ(curved, 2);
    }
  }
}

// The text itself: the design's unit, the header fixed, the names, the
// frame through the main reflector's rim and inner edge, the feed on the
// axis; in millimetres the coordinates are the same numbers, not scaled.
TEST(StepModelTest, TextCarriesUnitFrameAndFixedHeader) {
  struct Case {
    int design;
    const char* unit;
    const char* siUnit;
  };
  for (const Case& k : {Case{0, "m", "SI_UNIT($,.METRE.)"},
                        Case{2, "mm", "SI_UNIT(.MILLI.,.METRE.)"}}) {
    const auto c = cadCases()[k.design];
    SCOPED_TRACE(c.name);
    // The translator's statistics stay off standard output.
    ::testing::internal::CaptureStdout();
    const Written w = writeCase(c, k.unit);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    const ExactDesign& g = w.model.design;
    const double D = c.inputs.mainDiameter;
    EXPECT_NE(w.text.find(k.siUnit), std::string::npos);
    const std::string phrase = "largest fit error of either surface ";
    const std::size_t at = w.text.find(phrase);
    ASSERT_NE(at, std::string::npos);
    char* end = nullptr;
    const double stated =
        std::strtod(w.text.c_str() + at + phrase.size(), &end);
    // The closing quote is part of the comparison so that the whole unit is checked: without it, a
    // stated "mm" would pass for "m".
    std::string unitAfter = " ";
    unitAfter += k.unit;
    unitAfter += '\'';
    EXPECT_EQ(std::string_view(end, unitAfter.size()), unitAfter);
    EXPECT_LE(stated, 1e-6 * D);
    // The stated error is a bound for the reader of the file, so its rounded text may exceed the
    // model's fit error but not fall below it.
    EXPECT_GE(stated, w.model.fitError);
    EXPECT_NE(w.text.find("2000-01-01T00:00:00"), std::string::npos);
    EXPECT_NE(w.text.find("('ringfocus')"), std::string::npos);
    EXPECT_NE(w.text.find("reflectors of " + c.name), std::string::npos);
    for (const char* name :
         {"'main reflector'", "'subreflector'", "'feed phase centre'"})
      EXPECT_NE(w.text.find(name), std::string::npos) << name;
    const auto points = cartesianPoints(w.text);
    const double tolerance = 1e-12 * D;
    const double rimZ = mainHeightClosedForm(c.inputs, g.axisOffset, D / 2);
    EXPECT_TRUE(hasPoint(points, D / 2, 0, rimZ, tolerance));
    EXPECT_TRUE(hasPoint(points, c.inputs.subDiameter / 2, 0, 0, tolerance));
    EXPECT_TRUE(hasPoint(points, 0, 0, g.feedHeight, tolerance));
    EXPECT_NE(w.text.find("DIRECTION('',(0.,0.,1.))"), std::string::npos);
    // The same model gives the same bytes again.
    EXPECT_EQ(writeCase(c, k.unit).text, w.text);
    std::filesystem::remove(w.path);
  }
}

// The folder does not exist, so the solids are built and translated and only the final write
// fails. The fault must carry the path it was given.
TEST(StepModelTest, UnwritablePathIsTheProgramsFault) {
  const auto c = cadCases().front();
  const auto g = solveExactDesign(c.inputs);
  const auto model = cadModel(*g, 0.1);
  ASSERT_TRUE(model);
  try {
    writeStep(*model, "m", {}, "/nonexistent-folder/x.step");
    FAIL() << "written";
  } catch (const FatalFault& fault) {
    EXPECT_EQ(fault.fileName(), "/nonexistent-folder/x.step");
  }
}

}  // namespace
}  // namespace ringfocus
