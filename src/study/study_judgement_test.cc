// Every design of a study judged: the full check on its traced rays and the
// feed caught in its own rays, against the figures of an independent
// double-precision computation of the example study's dish.
#include <gtest/gtest.h>

#include <string>

#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/study_file.h"
#include "study/study_page.h"

namespace ringfocus::study {
namespace {

StudyFile study(const std::string& units, const std::string& dims,
                const std::string& feed) {
  return parseStudyFile(
      "units = \"" + units + "\"\n" + dims +
          "\nfrequency_ghz = 10\nsurface_rms = 0.0003\n[feed]\n" + feed + "\n",
      "judged.toml");
}

const char* const kDish = "focal_length = 8\ndiameter = 20";
const char* const kThrough =
    "Warning: rays cross the axis below the feed; rays pass through the feed";
const char* const kInside =
    "Warning: feed angle over 90 degrees; the feed sits inside the "
    "subreflector";
const char* const kNear =
    "Warning: rays pass within the feed's aperture radius; the feed blocks "
    "them";
const char* const kUnsound =
    "Warning: traced rays fail the design check; these dimensions are not "
    "sound";

// The warning of one design, with the feed given.
std::string warningOf(const std::string& units, const std::string& dims,
                      const std::string& feed) {
  const StudyFile s = study(units, dims, feed);
  const DesignEvaluator evaluator(s);
  SolvedGeometry state;
  DesignPoint point{s.axis(AxisKind::kFocalLength).from,
                    s.axis(AxisKind::kSubDiameter).from,
                    s.axis(AxisKind::kFeedAngle).from};
  return warningText(evaluator.evaluate(point, state));
}

// Each design with a warning beside its neighbour without it.
TEST(StudyJudgementTest, EachWarningBesideItsNeighbour) {
  struct Case {
    const char* units;
    std::string dims;
    const char* feed;
    const char* warning;  // "" for none
  };
  const std::string d = kDish;
  const char* const kHorn90 =
      "beamwidth = 60\nlevel = 10\naperture_diameter = 0.09";
  const char* const kBeam = "beamwidth = 60\nlevel = 10";
  const Case kCases[] = {
      // Rays cross 5.7 cm below the feed; at f/D 0.45, 11 cm above.
      {"m", d + "\nsubreflector_diameter = 5\neffective_f_over_d = 0.425",
       kBeam, kThrough},
      {"m", d + "\nsubreflector_diameter = 5\neffective_f_over_d = 0.45", kBeam,
       ""},
      // The rays pass the feed 4.49 cm from the axis: inside a 9 cm horn,
      // outside the 6.1 cm horn estimated from 60 degrees at 10 dB and
      // 10 GHz; at Ds 1.1, 5.4 cm.
      {"m", d + "\nsubreflector_diameter = 1\neffective_f_over_d = 0.6",
       kHorn90, kNear},
      {"m", d + "\nsubreflector_diameter = 1\neffective_f_over_d = 0.6", kBeam,
       ""},
      {"m", d + "\nsubreflector_diameter = 1.1\neffective_f_over_d = 0.6",
       kHorn90, ""},
      // A feed half-angle of 96 degrees, and 84.5 beside it.
      {"m", d + "\nsubreflector_diameter = 3\neffective_f_over_d = 0.225",
       kBeam, kInside},
      {"m", d + "\nsubreflector_diameter = 3\neffective_f_over_d = 0.275",
       kBeam, kThrough},
      // A unit slip: a 3 m dish in millimetres with a subreflector of
      // 0.8 mm; the rays do not fill the main reflector. In metres the
      // same numbers are a sound design.
      {"mm",
       "focal_length = 1200\ndiameter = 3000\nsubreflector_diameter = "
       "0.8\neffective_f_over_d = 0.6",
       kBeam, kUnsound},
      {"m",
       "focal_length = 1.2\ndiameter = 3\nsubreflector_diameter = "
       "0.8\neffective_f_over_d = 0.6",
       kBeam, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dims + "\n" + c.feed);
    EXPECT_EQ(warningOf(c.units, c.dims, c.feed), c.warning);
  }
}

// The example study's counts: of its 1,662 designs that pass the design
// check, 357 send rays through the feed, 63 put it inside the cup, and 371
// send rays within 4.5 cm of it.
TEST(StudyJudgementTest, ExampleStudyCountsEachWarning) {
  const StudyFile s = study(
      "m",
      std::string(kDish) +
          "\nsubreflector_diameter = { from = 1.0, to = 5.0, step = 0.1 }"
          "\neffective_f_over_d = { from = 0.15, to = 1.2, step = 0.025 }",
      "beamwidth = 60\nlevel = 10\naperture_diameter = 0.09");
  const GridOutcome o = runGrid(DesignEvaluator(s), StudyGrid(s), 4,
                                [](std::int64_t, const DesignResult&) {}, {});
  EXPECT_EQ(o.faultCounts[0], 1662);
  EXPECT_EQ(o.raysThroughFeedCount, 357);
  EXPECT_EQ(o.insideSubreflectorCount, 63);
  EXPECT_EQ(o.raysNearFeedCount, 371);
  EXPECT_EQ(o.unsoundCount, 0);
  ASSERT_TRUE(o.best);
  EXPECT_EQ(warningText(*o.best), "");
}

// The page says whether the horn was given or estimated, and counts the
// designs of each warning beyond the design check's.
TEST(StudyJudgementTest, PageSaysHowTheHornWasKnown) {
  struct Case {
    const char* feed;
    const char* says;
  };
  const Case kCases[] = {
      {"beamwidth = 60\nlevel = 10",
       "estimated from the feed's beamwidth and the frequency, as a "
       "corrugated horn whose Gaussian beam has that beamwidth (diameter "},
      {"beamwidth = 60\nlevel = 10\naperture_diameter = 0.09",
       "outside the radius of its aperture diameter, 0.0900 m"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.feed);
    const StudyFile s = study("m",
                              std::string(kDish) +
                                  "\nsubreflector_diameter = 5"
                                  "\neffective_f_over_d = { from = 0.4, to = "
                                  "0.45, step = 0.025 }",
                              c.feed);
    const DesignEvaluator evaluator(s);
    const StudyGrid grid(s);
    const GridOutcome o = runGrid(evaluator, grid, 1,
                                  [](std::int64_t, const DesignResult&) {}, {});
    const std::string page =
        studyPage({s, evaluator, grid, o, nullptr, "judged", nullptr, nullptr,
                   nullptr, evaluator.hornRadius(0.0f)});
    EXPECT_NE(page.find(c.says), std::string::npos);
    // f/D 0.4 and 0.425 send their rays through the feed, 0.45 not.
    EXPECT_NE(page.find("rays pass through the feed</td><td>2</td>"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ringfocus::study
