/*
 * Checks the feeds that a study gives by their field, from the study's text to the losses of one
 * design. The fixture writes a study, and the cut files a test needs, into a folder of its own,
 * and parse() takes that text through the program's own reading and checking. The tests then
 * compare a sampled feed with the same feed named by its beamwidth, one horn at two reference
 * frequencies, and the words of the refusals.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "study/design_evaluation.h"
#include "study/study_error.h"
#include "study/study_file.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

class StudyFieldFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep apart tests that run at the same time; with a shared
    // folder, the TearDown of one would remove the files of another.
    dir_ = fs::temp_directory_path() /
           ("ringfocus_field_feed_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // `extra` goes before the [feed] header because a key after it would belong to the feed's table,
  // so it must hold top-level keys. The study lies in dir_, and a cut file named in `feed` is
  // looked for beside it, so write that file before this call.
  StudyFile parse(const std::string& feed, const std::string& extra = "") {
    const std::string path = (dir_ / "s.toml").string();
    write("s.toml", std::string(kStudy) + extra + "[feed]\n" + feed);
    return parseStudyFile(readWholeFile(path, kMaxStudyBytes), path);
  }

  static constexpr const char* kStudy =
      "units = \"m\"\nfocal_length = 8\ndiameter = 20.0\n"
      "frequency_ghz = 10.0\nsubreflector_diameter = 3\n"
      "effective_f_over_d = 0.6\n";
  fs::path dir_;
};

std::string field(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, " %24.16E", value);
  return buffer;
}

// cos^n(theta/2) 10 dB down at 30 degrees, in both cuts, by 0.05 degree.
std::string cosHalfAngleCutFile(double n) {
  std::string text;
  for (double phi : {0.0, 90.0}) {
    text +=
        "cos^n\n" + field(0) + field(0.05) + " 3601" + field(phi) + " 3 1 2\n";
    // Rows 0 to 3600 at 0.05 degree reach 180 degrees, which makes the 3601 rows that the header
    // announces.
    for (int i = 0; i <= 3600; ++i) {
      const double t = i * 0.05 * 3.14159265358979323846 / 180;
      text += field(std::pow(std::cos(t / 2), n)) + field(0) + field(0) +
              field(0) + "\n";
    }
  }
  return text;
}

// The three numbers repeat the focal length, subreflector diameter and f/D of kStudy; change them
// together.
DesignResult evaluated(const StudyFile& study) {
  const DesignEvaluator evaluator(study);
  SolvedGeometry state;
  return evaluator.evaluate({8, 3, 0.6f}, state);
}

// A study fed by a cut file written from the cos^n(theta/2) feed it names
// by beamwidth and level has that feed's accurate losses.
TEST_F(StudyFieldFeedTest, ACutFileOfACosHalfAngleFeedHasItsLosses) {
  // Solves 20 n log10(cos 15 degrees) = -10, which gives n of about 33.2: a beamwidth of 60
  // degrees reaches 30 degrees off axis, and the pattern takes the cosine of half that angle.
  const double n = -0.5 * std::log(10.0) /
                   std::log(std::cos(15.0 * 3.14159265358979323846 / 180));
  write("feed.cut", cosHalfAngleCutFile(n));
  const DesignResult cut = evaluated(parse("cut_file = \"feed.cut\"\n"));
  const DesignResult named = evaluated(parse("beamwidth = 60\nlevel = -10\n"));
  EXPECT_NEAR(cut.spilloverDb, named.spilloverDb, 1e-4);
  EXPECT_NEAR(cut.taperDb, named.taperDb, 1e-4);
  EXPECT_NEAR(cut.phaseDb, 0.0, 1e-6);
  EXPECT_NEAR(cut.edgeTaperDb, named.edgeTaperDb, 1e-3);
}

// A horn follows the frequency: its beam narrows as the frequency rises,
// and away from the reference frequency its phase centre's offset is a
// defocus that costs.
TEST_F(StudyFieldFeedTest, AHornFollowsTheFrequency) {
  const std::string horn =
      "aperture_diameter = 0.08\nhorn = { flare_half_angle = 12 }\n";
  const StudyFile at10 = parse(horn);
  ASSERT_TRUE(at10.spectrum);
  const DesignEvaluator evaluator(at10);
  const auto report =
      evaluator.feedReport(*evaluator.exactDesign({8, 3, 0.6f}));
  ASSERT_TRUE(report);
  EXPECT_LT(report->placed.phaseCentre, 0.0);  // behind the aperture
  // The study stays at 10 GHz and the reference drops to 8, so the report lists 8 GHz first and 10
  // GHz second, the order in which fieldSpectrum collects them.
  const StudyFile at12 = parse(horn, "reference_frequency_ghz = 8\n");
  const DesignEvaluator e12(at12);
  const auto r12 = e12.feedReport(*e12.exactDesign({8, 3, 0.6f}));
  ASSERT_TRUE(r12);
  ASSERT_EQ(r12->placed.frequencies.size(), 2u);
  EXPECT_GT(r12->placed.frequencies[0].beamwidth10Deg,
            r12->placed.frequencies[1].beamwidth10Deg);
  EXPECT_NE(r12->placed.frequencies[1].defocus, 0.0);
  // The losses are negative dB, so the smaller number is the greater loss.
  EXPECT_LT(r12->phaseLossDb, report->phaseLossDb);
}

TEST_F(StudyFieldFeedTest, RefusesEachFaultNamingTheFix) {
  // The header announces two rows and one follows, so the cut ends early.
  write("bad.cut", "title\n 0 1 2 0 3 1 2\n 1 0 0 0\n");
  struct Case {
    const char* feed;
    const char* extra;
    const char* message;
  };
  const Case cases[] = {
      {"horn = { flare_half_angle = 12 }\n", "",
       "feed.horn needs feed.aperture_diameter"},
      {"aperture_diameter = 0.08\nhorn = { flare_half_angle = 12, "
       "slant_length = 1 }\n",
       "", "exactly one of flare_half_angle"},
      {"aperture_diameter = 0.08\nhorn = { slant_length = 0.01 }\n", "",
       "longer than the aperture's radius"},
      {"aperture_diameter = 0.08\nhorn = { flare = 12 }\n", "",
       "feed.horn.flare"},
      {"gaussian = { beamwidth = 60 }\n", "", "needs its level"},
      {"gaussian = { waist = -1 }\n", "", "waist must be positive"},
      {"cut_files = { \"ten\" = \"a.cut\" }\n", "", "write \"10.7\""},
      {"cut_file = \"missing.cut\"\n", "", "missing.cut"},
      {"cut_file = \"bad.cut\"\n", "", "bad.cut"},
      {"beamwidth = 60\nlevel = -10\n", "reference_frequency_ghz = 10\n",
       "reference_frequency_ghz belongs to"},
      {"beamwidth = 60\nhorn = { flare_half_angle = 1 }\n", "",
       "exactly one of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    try {
      parse(c.feed, c.extra);
      // Records the failure without leaving the loop, so the cases after it still run.
      ADD_FAILURE() << "accepted";
    } catch (const StudyError& e) {
      // text() is searched, not message(): for the missing and the bad cut file the expected words
      // are the file's name, which stands in front of the message.
      EXPECT_NE(e.text().find(c.message), std::string::npos) << e.text();
    }
  }
}

}  // namespace
}  // namespace ringfocus::study
