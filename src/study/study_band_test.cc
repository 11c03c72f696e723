#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "study/design_evaluation.h"
#include "study/study_error.h"
#include "study/study_file.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

class StudyBandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ringfocus_band_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  StudyFile parse(const std::string& frequencies,
                  const std::string& feed = "beamwidth = 60\nlevel = -10\n") {
    const std::string path = (dir_ / "s.toml").string();
    std::ofstream(path, std::ios::binary)
        << "units = \"m\"\nfocal_length = 8\ndiameter = 20.0\n"
           "subreflector_diameter = 3\neffective_f_over_d = 0.6\n"
           "surface_rms = 0.0005\n"
        << frequencies << "[feed]\n"
        << feed;
    return parseStudyFile(readWholeFile(path, kMaxStudyBytes), path);
  }

  fs::path dir_;
};

DesignResult evaluated(const StudyFile& study) {
  const DesignEvaluator evaluator(study);
  SolvedGeometry state;
  return evaluator.evaluate({8, 3, 0.6f}, state);
}

// An amplitude pattern lights every frequency alike, so over a band only
// the surface's loss changes: the worst efficiency is the top frequency's,
// the mean that of the surface efficiencies exp(-(4 pi sigma / lambda)^2).
TEST_F(StudyBandTest, TheRuleJudgesTheEfficienciesOverTheBand) {
  const float band[] = {8.0f, 10.0f, 12.0f};
  const std::string list = "frequencies_ghz = [8.0, 10.0, 12.0]\n";
  const DesignResult worst = evaluated(parse(list + "band_rule = \"worst\"\n"));
  const DesignResult mean = evaluated(parse(list + "band_rule = \"mean\"\n"));
  const DesignResult byDefault = evaluated(parse(list));
  const DesignResult centre = evaluated(parse("frequency_ghz = 10\n"));
  ASSERT_EQ(worst.band.size(), 3u);
  const double lit = centre.spilloverDb + centre.taperDb;  // the same at each
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(band[i]);
    const double wavelength = 0.299792458 / band[i];
    const double surface =
        std::exp(-std::pow(4 * std::acos(-1.0) * 0.0005 / wavelength, 2));
    EXPECT_NEAR(worst.band[i].totalDb, lit + 10 * std::log10(surface), 1e-5);
    sum += surface;
  }
  EXPECT_NEAR(worst.totalDb, worst.band[2].totalDb, 1e-6);
  EXPECT_EQ(byDefault.totalDb, worst.totalDb);
  EXPECT_NEAR(mean.totalDb, lit + 10 * std::log10(sum / 3), 1e-5);
  // The design's own numbers are the centre frequency's.
  EXPECT_EQ(worst.gainDbi, centre.gainDbi);
  EXPECT_EQ(worst.band[1].totalDb, centre.totalDb);
}

// A band of one frequency is the study of that frequency.
TEST_F(StudyBandTest, ABandOfOneFrequencyIsThatFrequency) {
  const StudyFile one = parse("frequencies_ghz = [10.0]\n");
  EXPECT_TRUE(one.bandGHz.empty());
  EXPECT_EQ(one.frequencyGHz, 10.0f);
  const DesignResult a = evaluated(one);
  const DesignResult b = evaluated(parse("frequency_ghz = 10\n"));
  EXPECT_EQ(a.totalDb, b.totalDb);
  EXPECT_TRUE(a.band.empty());
}

// A horn over a band: its phase centre at the band's centre is the feed's
// place, so its defocus costs at the band's edges and not at the centre.
TEST_F(StudyBandTest, AHornIsDefocusedAtTheBandsEdges) {
  const DesignResult r =
      evaluated(parse("frequencies_ghz = [9.0, 10.0, 11.0]\n",
                      "aperture_diameter = 0.12\n"
                      "horn = { flare_half_angle = 15 }\n"));
  ASSERT_EQ(r.band.size(), 3u);
  EXPECT_LT(r.band[0].phaseDb, r.band[1].phaseDb);
  EXPECT_LT(r.band[2].phaseDb, r.band[1].phaseDb);
  EXPECT_GT(r.band[0].spilloverDb, -10.0);
}

// A range's frequencies are its decimals as written, the same floats the
// list of them gives: 10.7 + 2 x 0.5 is 11.7, not the drifted float sum.
TEST_F(StudyBandTest, ARangeIsTheListOfItsDecimals) {
  const StudyFile range =
      parse("frequencies_ghz = { from = 10.7, to = 12.7, step = 0.5 }\n");
  const StudyFile list =
      parse("frequencies_ghz = [10.7, 11.2, 11.7, 12.2, 12.7]\n");
  EXPECT_EQ(range.bandGHz, list.bandGHz);
  EXPECT_EQ(range.frequencyGHz, 11.7f);
  // A step the range's end does not fall on stops short of it.
  const StudyFile shortOfEnd =
      parse("frequencies_ghz = { from = 10, to = 11.5, step = 0.7 }\n");
  EXPECT_EQ(shortOfEnd.bandGHz, (std::vector<float>{10.0f, 10.7f, 11.4f}));
  // A range of one row is that frequency.
  const StudyFile one =
      parse("frequencies_ghz = { from = 10, to = 10, step = 1 }\n");
  EXPECT_TRUE(one.bandGHz.empty());
  EXPECT_EQ(one.frequencyGHz, 10.0f);
}

TEST_F(StudyBandTest, RefusesMoreRowsOfDesignsAndFrequenciesThanAStudyHolds) {
  // 400,001 designs are a study's; at three frequencies they are 1,200,003
  // rows, more than the million a study holds.
  StudyFile study = parse("frequencies_ghz = [10, 11, 12]\n");
  study.axes[static_cast<int>(AxisKind::kSubDiameter)] =
      StudyAxis::range(1.0f, 5.0f, 1e-5f);
  ASSERT_EQ(study.designCount(), 400001);
  const std::optional<StudyFault> fault = checkStudy(study);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->key, "frequencies_ghz");
  EXPECT_EQ(fault->what,
            "the designs times frequencies_ghz are more than 1000000 rows");
  study.bandGHz.resize(2);
  EXPECT_FALSE(checkStudy(study)) << checkStudy(study)->what;
}

TEST_F(StudyBandTest, RefusesEachFaultNamingTheFix) {
  struct Case {
    const char* frequencies;
    const char* message;
  };
  const Case cases[] = {
      {"frequency_ghz = 10\nfrequencies_ghz = [10, 12]\n", "not both"},
      {"", "missing key frequency_ghz (or frequencies_ghz)"},
      {"frequencies_ghz = []\n", "frequencies_ghz = [10.7, 11.7, 12.75]"},
      {"frequencies_ghz = [12, 10]\n", "must rise"},
      {"frequencies_ghz = [10, 10]\n", "must rise"},
      {"frequencies_ghz = [10, 5000]\n", "frequencies_ghz: each"},
      {"frequencies_ghz = \"10\"\n", "or a range"},
      {"frequencies_ghz = { from = 10, to = 12 }\n",
       "frequencies_ghz needs step"},
      {"frequencies_ghz = { from = 10, to = 12, step = 1, by = 2 }\n",
       "unknown key frequencies_ghz.by"},
      {"frequencies_ghz = { from = 10, to = 12, step = 0 }\n",
       "frequencies_ghz.step must be positive"},
      {"frequencies_ghz = { from = 12, to = 10, step = 1 }\n",
       "frequencies_ghz is an empty range"},
      {"frequencies_ghz = { from = 10, to = 20, step = 0.001 }\n",
       "frequencies_ghz has more than 100 frequencies"},
      {"frequencies_ghz = { from = 10, to = 10.000005, step = 1e-7 }\n",
       "below the float resolution"},
      {"frequencies_ghz = { from = 4000, to = 5000, step = 100 }\n",
       "frequencies_ghz: each"},
      {"frequency_ghz = 10\nband_rule = \"worst\"\n", "belongs to"},
      {"frequencies_ghz = [10, 12]\nband_rule = \"best\"\n",
       "\"worst\" or \"mean\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequencies);
    try {
      parse(c.frequencies);
      ADD_FAILURE() << "accepted";
    } catch (const StudyError& e) {
      EXPECT_NE(e.text().find(c.message), std::string::npos) << e.text();
    }
  }
}

}  // namespace
}  // namespace ringfocus::study
