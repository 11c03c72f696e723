/*
 * Feeds small TOML studies through readWholeFile and parseStudyFile, and checks the
 * StudyDefinition that comes back or the StudyError that is thrown. Studies go through a real file
 * in the test's own folder, because pattern and sky files are looked up beside the study. Accepted
 * studies are built by adding text to a short valid base; refused ones mostly by swapping lines of
 * that base, so a fault's line number can be counted by hand. The order of the pieces matters
 * throughout: in TOML a key belongs to the last table header above it, so top-level keys go in
 * front of the base and new tables behind it.
 */
#include "study/study_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "design/feed/pattern_file.h"
#include "study/study_error.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, for the study and its pattern file.
class StudyFileTest : public ::testing::Test {
 protected:
  // The process id and the test's name together keep the folder apart from those of other tests
  // and of another run of the same program at the same time.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ringfocus_study_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An existing folder is no error here, so a leftover from an interrupted run with the same
    // process id does not stop the test.
    fs::create_directories(dir_);
  }
  // GoogleTest calls this after a failed ASSERT too, so the folder goes whether the test passed or
  // not. It takes along whatever the test put there, the FIFO included.
  void TearDown() override { fs::remove_all(dir_); }

  // Puts `text` into the test's folder and returns the full path. A second call with the same name
  // replaces the earlier content, which lets a loop reuse one pattern file name.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // caller can read the file. Binary mode keeps CR LF and lone CR bytes as the test wrote them.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // Takes the same two steps as a real run, the bounded read and then the parse. The path is
  // handed on as well as the text, since its folder is where "horn.csv" or "sky.txt" is looked up;
  // such files must be written before this call.
  StudyFile parse(const std::string& text) {
    const std::string path = write("s.toml", text);
    return parseStudyFile(readWholeFile(path, kMaxStudyBytes), path);
  }

  // Set in SetUp and removed in TearDown. The study and the files it names share it, so a bare
  // file name in the TOML resolves here.
  fs::path dir_;
};

// The top-level keys common to several tests. It is no complete study: the subreflector, one of
// the two f/D keys and the feed are left for the test to add. It holds no table header, so further
// top-level keys can follow it directly.
constexpr const char* kGeometry =
    "units = \"m\"\n"
    "focal_length = 8\n"
    "diameter = 20.0\n"
    "frequency_ghz = 10.0\n";

// Row counts include both ends. From 1.5 to 5.0 by 0.05 is 70 steps and so 71 rows; from 0.3 to
// 1.2 by 0.01 is 90 steps and so 91 rows. A step count cut down instead of rounded could lose the
// last row, as neither step is exact in binary.
TEST_F(StudyFileTest, ReadsRangesWithTheDialogsRowCounts) {
  const StudyFile s = parse(std::string(kGeometry) +
                            "subreflector_diameter = { from = 1.5, to = 5.0, "
                            "step = 0.05 }\n"
                            "effective_f_over_d = { from = 0.3, to = 1.2, "
                            "step = 0.01 }\n"
                            "surface_rms = 0.0003\n"
                            "[feed]\nbeamwidth = 60\nlevel = 10.0\n");
  EXPECT_EQ(s.unit()->code, 4);
  // A plain number gives an axis that is not ranged, yet its value is still read with at(0).
  EXPECT_FALSE(s.axis(AxisKind::kFocalLength).ranged());
  EXPECT_EQ(s.axis(AxisKind::kFocalLength).at(0), 8.0f);  // an integer
  // 1.5 to 5.0 by 0.05 and 0.3 to 1.2 by 0.01: both reach their stop.
  EXPECT_EQ(s.axis(AxisKind::kSubDiameter).rows, 71);
  EXPECT_EQ(s.axis(AxisKind::kFeedAngle).rows, 91);
  // The expected value is worked out in single precision as index times step plus start. The
  // comparison is exact, so it pins the order of the rounding and not just a value near 5.
  EXPECT_EQ(s.axis(AxisKind::kSubDiameter).at(70), 70.0f * 0.05f + 1.5f);
  // The focal length is a single value and adds no factor: 71 * 91 = 6461 designs.
  EXPECT_EQ(s.designCount(), 71 * 91);
  // cosHalfAngle() gives a pointer that is tested before use; the ASSERT ends the test here
  // instead of letting the next lines read through null.
  ASSERT_NE(s.feed.cosHalfAngle(), nullptr);
  EXPECT_EQ(s.feed.cosHalfAngle()->beamwidth, 60.0f);
  EXPECT_EQ(s.feed.cosHalfAngle()->level, 10.0f);
  EXPECT_EQ(s.surfaceRms, 0.0003f);
  // The study has no [outputs] table at all, which must read the same as cad = false.
  EXPECT_FALSE(s.outputs.cad);
}

// Three ways to write the table: the flag on, the flag off and the table empty. The base ends
// inside [feed], so the [outputs] header is what takes the flag out of that table.
TEST_F(StudyFileTest, ReadsTheOutputsTable) {
  const std::string base = std::string(kGeometry) +
                           "subreflector_diameter = 3\n"
                           "effective_f_over_d = 0.6\n"
                           "[feed]\nbeamwidth = 60\nlevel = 10\n";
  EXPECT_TRUE(parse(base + "[outputs]\ncad = true\n").outputs.cad);
  EXPECT_FALSE(parse(base + "[outputs]\ncad = false\n").outputs.cad);
  EXPECT_FALSE(parse(base + "[outputs]\n").outputs.cad);
}

// The base stops right after the [feed] header, so each parse below adds the one key that picks
// the feed's form. It gives subtended_angle in place of effective_f_over_d, which the fdIsAngle
// check further down relies on.
TEST_F(StudyFileTest, ReadsEachFeedForm) {
  const std::string base = std::string(kGeometry) +
                           "subreflector_diameter = 3\n"
                           "subtended_angle = 90\n[feed]\n";
  const StudyFile taper = parse(base + "edge_taper = -12\n");
  // The form is asserted first because std::get throws when the variant holds another alternative,
  // and the failure would then say less.
  ASSERT_TRUE(std::holds_alternative<EdgeTaperFeed>(taper.feed.form()));
  EXPECT_EQ(std::get<EdgeTaperFeed>(taper.feed.form()).taperDb, -12.0f);
  const StudyFile cosQ = parse(base + "cos_q = 8.5\n");
  ASSERT_TRUE(std::holds_alternative<CosThetaFeed>(cosQ.feed.form()));
  EXPECT_EQ(std::get<CosThetaFeed>(cosQ.feed.form()).q, 8.5f);
  // One file covers several things at once: a comment line, three columns and a mix of LF and CR
  // LF line ends.
  write("horn.csv", "# angle, E, H\n0, 0, 0\n90, -20, -30\r\n180, -70, -70\n");
  const StudyFile s = parse(base + "pattern = \"horn.csv\"\n");
  // True because the base used subtended_angle; the angle key and the f/D key fill the same axis,
  // and this flag tells which was written.
  EXPECT_TRUE(s.fdIsAngle);
  // The name is kept as the study wrote it, without the folder it was resolved against.
  EXPECT_EQ(s.patternPath, "horn.csv");
  const FeedTable* table = s.feed.table();
  ASSERT_NE(table, nullptr);
  // The comment line does not count as a row, and the two level columns give two planes.
  ASSERT_EQ(table->givenRows(), 3u);
  ASSERT_EQ(table->planes(), 2);
  // At 90 degrees the mean power of -20 and -30 dB, and each plane as given
  // (float amplitudes: six digits).
  const float right = static_cast<float>(std::numbers::pi / 2);
  // The mean is taken over power, not over decibels: (0.01 + 0.001) / 2 = 0.0055, or about -22.6
  // dB, where averaging the decibels would give -25. The table returns amplitude, hence the factor
  // 20 on the left and 10 on the right.
  EXPECT_NEAR(20 * std::log10(table->amplitude(right)),
              10 * std::log10((0.01 + 0.001) / 2), 1e-4);
  // Plane 0 is the first level column of the file and plane 1 the second, so swapped columns would
  // show here.
  EXPECT_NEAR(20 * std::log10(table->planeAmplitude(0, right)), -20, 1e-4);
  EXPECT_NEAR(20 * std::log10(table->planeAmplitude(1, right)), -30, 1e-4);
}

// A study that runs; each fault below replaces one of its lines.
constexpr const char* kValid =
    "units = \"m\"\n"              // 1
    "focal_length = 8\n"           // 2
    "diameter = 20\n"              // 3
    "subreflector_diameter = 3\n"  // 4
    "effective_f_over_d = 0.6\n"   // 5
    "frequency_ghz = 10\n"         // 6
    "[feed]\n"                     // 7
    "beamwidth = 60\n"             // 8
    "level = 10\n";                // 9

struct ErrorCase {
  // Shown in the trace when a case fails. Names need not be unique: "unknown output" stands for
  // two cases.
  const char* name;
  // Written without its last line end. It may span several neighbouring lines joined by "\n", as
  // the three-range case does, but the text must occur in kValid exactly.
  const char* line;         // the line of kValid replaced
  // An empty string removes the line altogether, so the lines after it move up by one.
  const char* replacement;  // one or more lines in its place
  long faultLine;           // where the fault is reported (0: no line)
  // Matched as a substring, so a case may give just the part that tells its fault from others.
  // Changing the wording of a message in the parser means changing it here too.
  const char* message;      // a part of what is wrong
};

// Each fault the study file can have, with the line it is reported on.
const ErrorCase kErrorCases[] = {
    {"not TOML", "focal_length = 8", "focal_length = = 8", 2, "not TOML"},
    // A table name that starts with a character no key may start with.
    {"table header not a key", "[feed]", "[~feed]", 7, "not TOML"},
    {"beyond ASCII outside a string", "focal_length = 8",
     "focal_length = 8 \xce\xb8", 2, "beyond ASCII"},
    {"duplicate key", "diameter = 20", "diameter = 20\ndiameter = 21", 4,
     "not TOML"},
    {"unknown key", "diameter = 20", "diameter = 20\ncolour = 3", 4,
     "unknown key colour"},
    {"unknown range key", "focal_length = 8",
     "focal_length = { from = 1, to = 2, stop = 3 }", 2,
     "unknown key focal_length.stop"},
    {"missing key", "diameter = 20", "", 1, "missing key diameter"},
    {"missing feed", "[feed]", "[fee]", 7, "unknown key fee"},
    {"wrong type", "focal_length = 8", "focal_length = \"8\"", 2,
     "must be a number"},
    {"nan", "focal_length = 8", "focal_length = nan", 2, "finite"},
    {"inf", "focal_length = 8", "focal_length = -inf", 2, "finite"},
    {"beyond single precision", "focal_length = 8", "focal_length = 1e39", 2,
     "finite"},
    {"bad unit", "units = \"m\"", "units = \"cm\"", 1, "units must be"},
    {"both f/D keys", "effective_f_over_d = 0.6",
     "effective_f_over_d = 0.6\nsubtended_angle = 90", 6, "not both"},
    {"no f/D key", "effective_f_over_d = 0.6", "", 1, "missing key effective"},
    {"horn aperture not positive", "level = 10",
     "level = 10\naperture_diameter = 0", 10,
     "feed.aperture_diameter must be positive"},
    {"empty range", "focal_length = 8",
     "focal_length = { from = 9, to = 8, step = 0.1 }", 2, "empty range"},
    {"zero step", "focal_length = 8",
     "focal_length = { from = 8, to = 9, step = 0 }", 2,
     "step must be positive"},
    {"range without step", "focal_length = 8",
     "focal_length = { from = 8, to = 9 }", 2, "needs step"},
    {"range reaches a meaningless value", "subreflector_diameter = 3",
     "subreflector_diameter = { from = -1, to = 2, step = 0.5 }", 4,
     "subreflector_diameter must be positive"},
    {"zero focal length", "focal_length = 8", "focal_length = 0", 2,
     "focal_length must be positive"},
    {"zero diameter", "diameter = 20", "diameter = 0", 3,
     "diameter must be positive"},
    {"zero frequency", "frequency_ghz = 10", "frequency_ghz = 0", 6,
     "frequency_ghz must be between 0.1 and 3000 GHz"},
    {"frequency in Hz", "frequency_ghz = 10", "frequency_ghz = 12e9", 6,
     "frequency_ghz must be between 0.1 and 3000 GHz"},
    {"frequency below 0.1 GHz", "frequency_ghz = 10", "frequency_ghz = 0.09", 6,
     "frequency_ghz must be between 0.1 and 3000 GHz"},
    // A quarter of the 0.02998 m wavelength at 10 GHz.
    {"rough surface", "frequency_ghz = 10",
     "frequency_ghz = 10\nsurface_rms = 0.0075", 7,
     "surface_rms must be less than a quarter wavelength (0.007495 m)"},
    {"f/D range through zero", "effective_f_over_d = 0.6",
     "effective_f_over_d = { from = -0.1, to = 0.1, step = 0.1 }", 5,
     "must be positive"},
    {"diameter is no range", "diameter = 20",
     "diameter = { from = 1, to = 2, step = 1 }", 3,
     "diameter must be a number"},
    {"three ranges",
     "focal_length = 8\ndiameter = 20\n"
     "subreflector_diameter = 3\neffective_f_over_d = 0.6",
     "focal_length = { from = 7, to = 8, step = 1 }\ndiameter = 20\n"
     "subreflector_diameter = { from = 2, to = 3, step = 1 }\n"
     "effective_f_over_d = { from = 0.5, to = 0.6, step = 0.1 }",
     5, "at most two"},
    {"a range too long", "diameter = 20\nsubreflector_diameter = 3",
     "diameter = 20\n"
     "subreflector_diameter = { from = 1, to = 2, step = 0.000001 }",
     4, "more than 1000000 values"},
    {"too many designs",
     "focal_length = 8\ndiameter = 20\n"
     "subreflector_diameter = 3",
     "focal_length = { from = 1, to = 2, step = 0.001 }\ndiameter = 20\n"
     "subreflector_diameter = { from = 1, to = 2, step = 0.001 }",
     4, "more than 1000000 designs"},
    {"outputs not a table", "units = \"m\"", "units = \"m\"\noutputs = 1", 2,
     "outputs must be a table"},
    {"cad not true or false", "level = 10", "level = 10\n[outputs]\ncad = 1",
     11, "outputs.cad must be true"},
    {"unknown output", "level = 10", "level = 10\n[outputs]\nstl = true", 11,
     "unknown key outputs.stl"},
    {"beamwidth of 360", "beamwidth = 60", "beamwidth = 360", 8,
     "between 0 and 360"},
    {"two feed forms", "beamwidth = 60", "cos_q = 3\nedge_taper = -10", 7,
     "exactly one"},
    {"level without beamwidth", "beamwidth = 60", "cos_q = 3", 9,
     "level belongs"},
    {"beamwidth without level", "level = 10", "", 7, "missing key feed.level"},
    {"negative cos q", "beamwidth = 60\nlevel = 10", "cos_q = -1", 8,
     "must not be negative"},
    {"missing pattern file", "beamwidth = 60\nlevel = 10",
     "pattern = \"absent.csv\"", 0, "cannot read"},
    {"pattern not a name", "beamwidth = 60\nlevel = 10", "pattern = 3", 8,
     "file name"},
    {"output not a flag", "level = 10", "level = 10\n[outputs]\nticra = 1", 11,
     "outputs.ticra must be true or false"},
    {"unknown output", "level = 10", "level = 10\n[outputs]\ngerber = true", 11,
     "unknown key outputs.gerber"},
    // D is 20: the STL's chordal tolerance runs from 2e-5 to 0.2.
    {"cad tolerance too fine", "level = 10",
     "level = 10\n[outputs]\ncad = true\ncad_tolerance = 1e-5", 12,
     "outputs.cad_tolerance must be from D/1,000,000 to D/100"},
    {"cad tolerance too coarse", "level = 10",
     "level = 10\n[outputs]\ncad_tolerance = 0.3", 11,
     "outputs.cad_tolerance must be from D/1,000,000 to D/100"},
    {"cad tolerance not a number", "level = 10",
     "level = 10\n[outputs]\ncad_tolerance = \"fine\"", 11,
     "outputs.cad_tolerance must be a number"},
    {"unknown analysis", "frequency_ghz = 10",
     "frequency_ghz = 10\nanalysis = \"ray-tracing\"", 7, "analysis must be"},
    {"analysis not a name", "frequency_ghz = 10",
     "frequency_ghz = 10\nanalysis = 2", 7, "analysis must be"},
    {"compliance not a table", "frequency_ghz = 10",
     "frequency_ghz = 10\ncompliance = 1", 7, "compliance must be a table"},
    {"compliance key", "level = 10",
     "level = 10\n[compliance]\nenvelopes = [\"itu-s465\"]\nmask = 1", 12,
     "unknown key compliance.mask"},
    {"envelopes not a list", "level = 10",
     "level = 10\n[compliance]\nenvelopes = \"itu-s465\"", 11,
     "compliance.envelopes must be a list of envelope names"},
    {"envelope not a name", "level = 10",
     "level = 10\n[compliance]\nenvelopes = [\"itu-s465\", 3]", 11,
     "compliance.envelopes must be a list of envelope names"},
    {"unknown envelope", "level = 10",
     "level = 10\n[compliance]\nplane = 0\nenvelopes = [\"fcc-25.209\"]", 12,
     "unknown envelope \"fcc-25.209\" (fcc-25.209-a1, itu-s465, itu-s580)"},
    {"no envelope", "level = 10", "level = 10\n[compliance]\nplane = 45", 10,
     "compliance needs envelopes or envelope_file"},
    {"plane beyond a turn", "level = 10",
     "level = 10\n[compliance]\nenvelopes = [\"itu-s465\"]\nplane = 400", 12,
     "compliance.plane must be -360 to 360 degrees"},
    {"require not a flag", "level = 10",
     "level = 10\n[compliance]\nenvelopes = [\"itu-s465\"]\nrequire = 1", 12,
     "compliance.require must be true or false"},
    {"envelope file not a name", "level = 10",
     "level = 10\n[compliance]\nenvelope_file = 2", 11,
     "compliance.envelope_file must be a file name"},
    {"missing envelope file", "level = 10",
     "level = 10\n[compliance]\nenvelope_file = \"absent.txt\"", 0,
     "cannot read"},
    {"whole sphere too large", "frequency_ghz = 10",
     "frequency_ghz = 100\n[compliance]\nenvelopes = [\"itu-s465\"]", 7,
     "at most 3000 wavelengths"},
    {"noise not a table", "frequency_ghz = 10", "frequency_ghz = 10\nnoise = 1",
     7, "noise must be a table"},
    {"noise key", "level = 10", "level = 10\n[noise]\nsky_k = 5", 11,
     "unknown key noise.sky_k"},
    {"elevations not a list", "level = 10",
     "level = 10\n[noise]\nelevations = 30", 11,
     "noise.elevations must be a list of degrees"},
    {"elevation not a number", "level = 10",
     "level = 10\n[noise]\nelevations = [30, \"up\"]", 11,
     "noise.elevations must be a number"},
    {"elevation below the horizon", "level = 10",
     "level = 10\n[noise]\nelevations = [-5, 30]", 11,
     "noise.elevations must lie within 0 .. 90 degrees"},
    {"no elevations", "level = 10", "level = 10\n[noise]\nelevations = []", 11,
     "noise.elevations must list 1 to 181 elevations"},
    {"zenith sky below the background", "level = 10",
     "level = 10\n[noise]\nzenith_sky_k = 2", 11,
     "noise.zenith_sky_k must be at least 2.7 K and below 275 K"},
    {"ground too hot", "level = 10", "level = 10\n[noise]\nground_k = 1e5", 11,
     "noise.ground_k must be from 0 to 10000 K"},
    {"negative lna", "level = 10", "level = 10\n[noise]\nlna_k = -1", 11,
     "noise.lna_k must be from 0 to 10000 K"},
    {"feed loss", "level = 10", "level = 10\n[noise]\nfeed_loss_db = 40", 11,
     "noise.feed_loss_db must be from 0 to 30 dB"},
    {"e_plane", "level = 10", "level = 10\n[noise]\ne_plane = \"up\"", 11,
     "noise.e_plane must be \"vertical\" or \"horizontal\""},
    {"sky file not a name", "level = 10", "level = 10\n[noise]\nsky_file = 1",
     11, "noise.sky_file must be a file name"},
    {"two skies", "level = 10",
     "level = 10\n[noise]\nzenith_sky_k = 8\nsky_file = \"sky.txt\"", 12,
     "are two skies"},
    {"missing sky file", "level = 10",
     "level = 10\n[noise]\nsky_file = \"absent.txt\"", 0, "cannot read"},
    {"unknown choice", "frequency_ghz = 10",
     "frequency_ghz = 10\nchoose = \"snr\"", 7,
     "choose must be \"gain\" or \"g-over-t\""},
    {"g-over-t by ray optics", "frequency_ghz = 10",
     "frequency_ghz = 10\nchoose = \"g-over-t\"", 7,
     "needs analysis = \"physical-optics-near-best\""},
    {"choosing elevation", "frequency_ghz = 10",
     "frequency_ghz = 10\nchoose_elevation = 95", 7,
     "choose_elevation must lie within 0 .. 90 degrees"},
    {"noise too large", "frequency_ghz = 10", "frequency_ghz = 100\n[noise]", 7,
     "at most 3000 wavelengths"},
    {"unknown hub", "frequency_ghz = 10",
     "frequency_ghz = 10\nhub = \"closed\"", 7, "hub must be"},
    {"physical optics too large", "frequency_ghz = 10",
     "frequency_ghz = 100\nanalysis = \"physical-optics\"", 7,
     "at most 3000 wavelengths"},
    {"tolerance not a table", "frequency_ghz = 10",
     "frequency_ghz = 10\ntolerance = true", 7, "tolerance must be a table"},
    {"tolerance key", "level = 10", "level = 10\n[tolerance]\nstep = 3", 11,
     "unknown key tolerance.step"},
    {"tolerance steps not an array", "level = 10",
     "level = 10\n[tolerance]\nsteps = 3", 11,
     "tolerance.steps must be an array"},
    {"tolerance steps not rising", "level = 10",
     "level = 10\n[tolerance]\nsteps = [0.5, 0.25]", 11,
     "tolerance.steps must be 1 to 8 rising numbers of wavelengths from 0.01 "
     "to 10"},
    {"tolerance step too large", "level = 10",
     "level = 10\n[tolerance]\nsteps = [1, 20]", 11,
     "tolerance.steps must be 1 to 8"},
    {"no tolerance steps", "level = 10",
     "level = 10\n[tolerance]\n\nsteps = []", 12,
     "tolerance.steps must be 1 to 8"},
    {"tolerance step not a number", "level = 10",
     "level = 10\n[tolerance]\nsteps = [0.1, \"a\"]", 11,
     "tolerance.steps must be a number"},
    {"unknown tolerance kind", "level = 10",
     "level = 10\n[tolerance]\nkinds = [\"feed twist\"]", 11,
     "tolerance.kinds must name one or more of \"feed lateral\", \"feed "
     "axial\", \"feed tilt\", \"subreflector lateral\", \"subreflector "
     "axial\" and \"subreflector tilt\", each once"},
    {"tolerance kind twice", "level = 10",
     "level = 10\n[tolerance]\nkinds = [\"feed tilt\", \"feed tilt\"]", 11,
     "tolerance.kinds must name one or more"},
    {"too many struts", "level = 10",
     "level = 10\n[struts]\ncount = 65\nwidth = 0.1\nfoot_radius = 6", 11,
     "struts.count must be a whole number 0 to 64"},
    {"no struts of negative width", "level = 10",
     "level = 10\n[struts]\ncount = 0\nwidth = -0.1\nfoot_radius = 6", 12,
     "struts.width must not be negative"},
    // On the 20 m dish with its 3 m subreflector: a strut as wide as the
    // dish, one wider than its own 4.5 m, a foot inside the subreflector's
    // 1.5 m rim and one beyond the main rim.
    {"strut as wide as the dish", "level = 10",
     "level = 10\n[struts]\ncount = 4\nwidth = 20\nfoot_radius = 6", 12,
     "struts.width must be less than the main diameter (20)"},
    {"strut wider than long", "level = 10",
     "level = 10\n[struts]\ncount = 4\nwidth = 4.5\nfoot_radius = 6", 12,
     "struts.width must be less than the strut's length from the "
     "subreflector's rim to its foot (4.5)"},
    {"strut foot inside the subreflector", "level = 10",
     "level = 10\n[struts]\ncount = 4\nwidth = 0.1\nfoot_radius = 0.5", 13,
     "struts.foot_radius must lie outside the subreflector's rim (radius "
     "1.5)"},
    {"strut foot beyond the main rim", "level = 10",
     "level = 10\n[struts]\ncount = 4\nwidth = 0.1\nfoot_radius = 10.5", 13,
     "struts.foot_radius must lie within the main reflector's rim (radius "
     "10)"},
    // Against the largest subreflector of a list.
    {"strut foot inside the largest subreflector",
     "subreflector_diameter = 3\neffective_f_over_d = 0.6\nfrequency_ghz = "
     "10\n[feed]\nbeamwidth = 60\nlevel = 10",
     "subreflector_diameter = [2, 3, 4]\neffective_f_over_d = 0.6\n"
     "frequency_ghz = 10\n[feed]\nbeamwidth = 60\nlevel = 10\n[struts]\n"
     "count = 4\nwidth = 0.1\nfoot_radius = 1.8",
     13,
     "struts.foot_radius must lie outside the subreflector's rim (radius 2)"},
    {"values falling", "subreflector_diameter = 3",
     "subreflector_diameter = [2, 3, 2.5]", 4,
     "subreflector_diameter must list its values in rising order, each once "
     "(2.5 follows 3)"},
    {"a value twice", "subreflector_diameter = 3",
     "subreflector_diameter = [2, 2]", 4, "each once (2 follows 2)"},
    {"values equal as floats", "focal_length = 8",
     "focal_length = [8, 8.0000001]", 2, "each once (8 follows 8)"},
    {"empty list", "subreflector_diameter = 3", "subreflector_diameter = []", 4,
     "subreflector_diameter is an empty list"},
    {"a value not a number", "subreflector_diameter = 3",
     "subreflector_diameter = [2, \"3\"]", 4,
     "subreflector_diameter values must be a number"},
    {"a value not positive", "subreflector_diameter = 3",
     "subreflector_diameter = [-1, 2]", 4,
     "subreflector_diameter must be positive"},
    {"diameter is no list", "diameter = 20", "diameter = [20, 21]", 3,
     "diameter must be a number"},
    {"half a strut", "level = 10",
     "level = 10\n[struts]\ncount = 2.5\nwidth = 0.1\nfoot_radius = 6", 11,
     "struts.count must be a whole number"},
    {"struts without width", "level = 10",
     "level = 10\n[struts]\ncount = 4\nwidth = 0\nfoot_radius = 6", 12,
     "struts.width must be positive"},
    {"struts without foot", "level = 10",
     "level = 10\n[struts]\ncount = 4\nwidth = 0.1", 10,
     "missing key struts.foot_radius"},
};

// The two tables are optional. Left out, they leave their fields empty; a bare [tolerance] header
// is already a request, filled with the defaults.
TEST_F(StudyFileTest, ReadsToleranceAndStruts) {
  const StudyFile plain = parse(kValid);
  EXPECT_FALSE(plain.tolerance);
  EXPECT_FALSE(plain.struts);
  const StudyFile s = parse(std::string(kValid) +
                            "[tolerance]\n[struts]\ncount = 4\nwidth = 0.1\n"
                            "foot_radius = 6\n");
  ASSERT_TRUE(s.tolerance);
  // Compared with a default-made ToleranceRequest and not with written numbers, so this line
  // follows the type when its defaults change.
  EXPECT_EQ(s.tolerance->steps, ToleranceRequest{}.steps);
  // Without a kinds key the request covers all six kinds, the same six that the refusal message
  // for an unknown kind lists.
  EXPECT_EQ(s.tolerance->kinds.size(), 6u);
  const StudyFile asked =
      parse(std::string(kValid) +
            "[tolerance]\nsteps = [0.05, 2]\n"
            "kinds = [\"subreflector tilt\", \"feed tilt\"]\n");
  ASSERT_TRUE(asked.tolerance);
  // Exact equality is the point here. 0.05 in single precision, merely widened to double, is about
  // 0.0500000007 and would not equal 0.05; the step has to come back as the short decimal the file
  // had.
  EXPECT_EQ(asked.tolerance->steps,
            // In single precision, then as the decimal that names it.
            (std::vector<double>{0.05, 2.0}));
  // The kinds come back in the order the file lists them, here with the subreflector's tilt first.
  EXPECT_EQ(asked.tolerance->kinds,
            (std::vector<ToleranceKind>{ToleranceKind::kSubreflectorTilt,
                                        ToleranceKind::kFeedTilt}));
  ASSERT_TRUE(s.struts);
  EXPECT_EQ(s.struts->count, 4);
  // The width is held to the single-precision value of 0.1, so the expected literal needs its f
  // suffix to compare equal.
  EXPECT_EQ(s.struts->width, 0.1f);
  EXPECT_EQ(s.struts->footRadius, 6.0f);
}

// Without the table there is no compliance request, while the hub has a default, "conducting", and
// so is filled in any accepted study.
TEST_F(StudyFileTest, ReadsComplianceAndTheHub) {
  const StudyFile plain = parse(kValid);
  EXPECT_FALSE(plain.compliance);
  EXPECT_EQ(plain.hub, "conducting");
  const StudyFile s = parse(std::string(kValid) +
                            "[compliance]\nenvelopes = [\"fcc-25.209-a1\", "
                            "\"itu-s580\"]\nplane = 45\n");
  ASSERT_TRUE(s.compliance);
  // Envelope names are kept as text and in the file's order.
  EXPECT_EQ(s.compliance->envelopes,
            (std::vector<std::string>{"fcc-25.209-a1", "itu-s580"}));
  EXPECT_EQ(s.compliance->planeDeg, 45.0);
  // The study names no envelope_file, so the request carries envelope names and no table.
  EXPECT_FALSE(s.compliance->table);
  const std::string hub = std::string(kValid);
  // The hub key goes in front: kValid ends inside [feed], and a hub line after it would be read as
  // feed.hub.
  const StudyFile open = parse("hub = \"open\"\n" + hub);
  EXPECT_EQ(open.hub, "open");
}

// A count of zero turns the struts off, and the optional stays empty. The width and foot radius of
// 0 are then accepted, though the same zero width is refused with a count of 4. A negative width
// is still refused, as the table of faults shows.
TEST_F(StudyFileTest, ZeroStrutsAreNone) {
  const StudyFile s = parse(std::string(kValid) +
                            "[struts]\ncount = 0\nwidth = 0\n"
                            "foot_radius = 0\n");
  EXPECT_FALSE(s.struts);
}

// A list is the grid's values as written, unevenly spaced or not; the
// refinement between them runs along the straight line from one to the
// next.
TEST_F(StudyFileTest, ReadsAListAsTheGridsValues) {
  // The edit is made on a copy of kValid. Should the searched text ever leave kValid, find gives
  // npos and replace throws, so the test cannot go on with an unchanged study.
  std::string text = kValid;
  text.replace(text.find("subreflector_diameter = 3"),
               std::string("subreflector_diameter = 3").size(),
               "subreflector_diameter = [2.0, 2.5, 3, 4.25]");
  const StudyFile s = parse(text);
  const StudyAxis& ds = s.axis(AxisKind::kSubDiameter);
  // A list counts as ranged even though it has no step; its length gives the rows.
  ASSERT_TRUE(ds.ranged());
  ASSERT_EQ(ds.rows, 4);
  const float expected[] = {2.0f, 2.5f, 3.0f, 4.25f};
  // The four values are exact in binary, so plain equality is right for floats here.
  for (std::int64_t k = 0; k < 4; ++k) EXPECT_EQ(ds.at(k), expected[k]) << k;
  EXPECT_EQ(ds.lowest(), 2.0f);
  EXPECT_EQ(ds.highest(), 4.25f);
  // With uneven gaps of 0.5, 0.5 and 1.25 the spacing is their mean: (4.25 - 2) / 3 = 0.75.
  EXPECT_DOUBLE_EQ(ds.spacing(), 0.75);
  // Exact in binary: a quarter of the way from 3 to 4.25, and the ends.
  EXPECT_DOUBLE_EQ(ds.between(2.25), 3.3125);
  // A fractional index is a position between two rows. Halfway from row 0 to row 1 is (2.0 + 2.5)
  // / 2 = 2.25; the gap used is the local one, not the mean spacing.
  EXPECT_DOUBLE_EQ(ds.between(0.5), 2.25);
  EXPECT_DOUBLE_EQ(ds.between(0), 2.0);
  // The last row has no next value to run towards, so an index of exactly rows - 1 must give the
  // last value and not read beyond the list.
  EXPECT_DOUBLE_EQ(ds.between(3), 4.25);
  // A list of one value is a range of one design.
  text = kValid;
  text.replace(text.find("focal_length = 8"),
               std::string("focal_length = 8").size(), "focal_length = [8]");
  const StudyFile single = parse(text);
  const StudyAxis& one = single.axis(AxisKind::kFocalLength);
  // The brackets decide, not the number of values: [8] is ranged with one row, while a plain 8 is
  // not ranged, as the first test checks.
  EXPECT_TRUE(one.ranged());
  EXPECT_EQ(one.rows, 1);
  EXPECT_EQ(one.at(0), 8.0f);
}

// [noise] takes its defaults key by key; the sky file beside the study is
// read into the sky; choose and choose_elevation stand at the top.
TEST_F(StudyFileTest, ReadsNoiseAndTheChoice) {
  // Without a [noise] table the request is empty, and designs are chosen by gain.
  const StudyFile plain = parse(kValid);
  EXPECT_FALSE(plain.noise);
  EXPECT_EQ(plain.choose, "gain");
  // The three top-level keys stand before kValid to stay out of its [feed] table. The analysis
  // line is needed: choosing by g-over-t is refused without "physical-optics-near-best".
  const StudyFile s = parse(
      "choose = \"g-over-t\"\nchoose_elevation = 20\n"
      "analysis = \"physical-optics-near-best\"\n" +
      std::string(kValid) +
      "[noise]\nelevations = [10, 45]\nlna_k = 35\ne_plane = \"horizontal\"\n");
  ASSERT_TRUE(s.noise);
  EXPECT_EQ(s.choose, "g-over-t");
  EXPECT_EQ(s.chooseElevationDeg, 20.0);
  EXPECT_EQ(s.noise->elevations, (std::vector<double>{10, 45}));
  // Unlike the ground temperature and the feed loss below, an omitted zenith_sky_k is left unset
  // and not replaced by a number. An omitted sky file likewise leaves no sky.
  EXPECT_FALSE(s.noise->zenithSkyK);
  EXPECT_EQ(s.noise->groundK, 290.0);
  EXPECT_EQ(s.noise->lnaK, 35.0);
  EXPECT_EQ(s.noise->feedLossDb, 0.0);
  EXPECT_EQ(s.noise->ePlane, "horizontal");
  EXPECT_FALSE(s.noise->sky);
  const StudyFile defaults = parse(std::string(kValid) + "[noise]\n");
  // The elevations used when the table is given without a list, in degrees and rising.
  EXPECT_EQ(defaults.noise->elevations,
            (std::vector<double>{5, 10, 20, 30, 45, 60, 90}));
  // Must exist before the parse below, which reads it from the study's folder.
  write("sky.txt", "# elevation, K\n0 100\n90 20\n");
  const StudyFile sky =
      parse(std::string(kValid) + "[noise]\nsky_file = \"sky.txt\"\n");
  ASSERT_TRUE(sky.noise->sky);
  // brightness() takes the sine of the elevation, yet the file's rows are joined along the angle.
  // At 45 degrees, halfway between 100 K and 20 K, that gives 60 K; a straight line in the sine
  // would give about 43 K.
  EXPECT_DOUBLE_EQ(sky.noise->sky->brightness(std::sin(std::numbers::pi / 4)),
                   60.0);
}

// Flags are independent: naming two outputs leaves the third off.
TEST_F(StudyFileTest, ReadsTheOutputsAsked) {
  const StudyFile none = parse(kValid);
  EXPECT_FALSE(none.outputs.machining || none.outputs.ticra ||
               none.outputs.champ);
  const StudyFile some = parse(std::string(kValid) +
                               "[outputs]\nmachining = true\nchamp = true\n");
  EXPECT_TRUE(some.outputs.machining);
  EXPECT_FALSE(some.outputs.ticra);
  EXPECT_TRUE(some.outputs.champ);
  // Zero stands for a tolerance that was not given; a written value cannot be 0, since the least
  // allowed is a millionth of the diameter.
  EXPECT_EQ(some.outputs.cadTolerance, 0.0);
  const StudyFile cad = parse(std::string(kValid) +
                              "[outputs]\ncad = true\ncad_tolerance = 0.2\n");
  // The value is the single-precision 0.2, about 0.200000003, which lies a hair above 20 / 100 in
  // double. The upper bound has to be compared so that this rounding does not refuse the limit
  // itself.
  EXPECT_EQ(cad.outputs.cadTolerance, 0.2f);  // D/100 is allowed
}

// Runs the whole table of faults, each on a fresh copy of kValid. A fault must match in both its
// line and its message, so a study refused for some other reason does not pass as the expected
// one.
TEST_F(StudyFileTest, RefusesEachFaultWithItsLine) {
  for (const ErrorCase& c : kErrorCases) {
    // Adds the case's name to any failure below, which would otherwise point at the same few lines
    // for the whole table.
    SCOPED_TRACE(c.name);
    std::string text = kValid;
    // The added line end makes the match stop at the end of a line. The start is not tied in the
    // same way: the first place where the text occurs is taken, even in the middle of a longer
    // key, so a new case should check which line it hits.
    const std::size_t at = text.find(std::string(c.line) + "\n");
    // Catches a case whose text is no longer in kValid. Being an ASSERT, it ends the test, and the
    // cases after it are not run.
    ASSERT_NE(at, std::string::npos);
    // The line end is replaced along with the line. An empty replacement therefore leaves no blank
    // line behind, which would shift the expected numbers of all later lines.
    text.replace(at, std::string(c.line).size() + 1,
                 *c.replacement ? std::string(c.replacement) + "\n" : "");
    try {
      parse(text);
      // Reached when the study is accepted. ADD_FAILURE records it and carries on, so the other
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const StudyError& e) {
      // On a mismatch the error's full text is printed, which shows what was refused instead.
      EXPECT_EQ(e.line(), c.faultLine) << e.text();
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.text();
    }
  }
}

// A step below the float spacing of the range's values gives designs that
// repeat; it is refused with the smallest step that would not. Between 8
// and 16 a float's spacing is 2^-20.
TEST_F(StudyFileTest, RefusesAStepBelowTheValuesResolution) {
  const std::string tail =
      "subreflector_diameter = 3\neffective_f_over_d = 0.6\n"
      "[feed]\nbeamwidth = 60\nlevel = 10\n";
  // The step is passed as text, so the parser sees exactly the decimal written in the test.
  auto study = [&](const std::string& step) {
    return "units = \"m\"\ndiameter = 20\nfrequency_ghz = 10\n"
           "focal_length = { from = 8, to = 8.0001, step = " +
           step + " }\n" + tail;
  };
  try {
    // From 8 to 8.0001 by 1e-9 is about 100000 values, well under the limit of 1000000. The
    // refusal must thus come from the step's resolution and not from the length of the range.
    parse(study("1e-9"));
    ADD_FAILURE() << "accepted";
  } catch (const StudyError& e) {
    EXPECT_EQ(e.line(), 4);
    const std::string m = e.message();
    const std::string said = "smallest step that gives distinct values is ";
    const std::size_t at = m.find(said);
    ASSERT_NE(at, std::string::npos) << m;
    // The number is read back out of the message and compared exactly with 2^-20, about 9.54e-7.
    // The message must print enough digits to name that float, or a user who copies the step would
    // get a different one.
    EXPECT_EQ(std::stof(m.substr(at + said.size())), std::ldexp(1.0f, -20))
        << m;
  }
  // That step itself gives distinct designs, each a float apart.
  const StudyFile s = parse(study("9.5367431640625e-07"));
  const StudyAxis& f = s.axis(AxisKind::kFocalLength);
  // About 105 steps of 2^-20 fit into 0.0001. The check keeps the loop below from passing on an
  // axis with hardly any rows.
  ASSERT_GT(f.rows, 100);
  // nextafter gives the neighbouring float upwards, so equality at each row shows both that no
  // value repeats and that none is skipped.
  for (std::int64_t k = 1; k < f.rows; ++k)
    ASSERT_EQ(f.at(k), std::nextafter(f.at(k - 1), 100.0f)) << k;
}

TEST_F(StudyFileTest, NamesThePatternFileInItsFaults) {
  write("horn.csv", "0, 0\n30, -3\n");
  std::string text = kValid;
  // Cuts from beamwidth to the end of the study, which takes level away too; level beside a
  // pattern would be a fault of its own.
  text.replace(text.find("beamwidth"), std::string::npos,
               "pattern = \"horn.csv\"\n");
  try {
    parse(text);
    ADD_FAILURE() << "accepted";
  } catch (const StudyError& e) {
    // The error carries the resolved path, folder included, not the bare name from the study.
    EXPECT_EQ(e.file(), (dir_ / "horn.csv").string());
    EXPECT_EQ(e.line(), 2);
  }
}

// The study hands the pattern parser the reader's lines one by one: each
// fault is placed on the same line as in the file's text, with the mark,
// the line ends, the comments and blank lines, the row limit and a last
// line without LF counted as the file has them.
TEST_F(StudyFileTest, PlacesPatternFaultsOnTheLinesOfTheFile) {
  std::string rows = "# angle, level\n";
  for (std::size_t k = 0; k <= kMaxPatternRows; ++k)
    rows += std::to_string(k * 0.001) + " 0\n";
  const struct {
    const char* name;
    std::string text;
    long line;
    const char* message;
  } cases[] = {
      {"mark, comment and CR LF", "\xEF\xBB\xBF# horn\r\n0 0\r\n5 x\r\n", 3,
       "a row must be"},
      {"a mark past the first line",
       "0 0\n\xEF\xBB\xBF"
       "10 -1\n",
       2, "a row must be"},
      {"blank lines after the rows", "0 0\n\n# end\n  \t\n", 4, "too short"},
      {"last line without LF", "0 0\n30 -3\n60 -20", 3, "stops short"},
      {"fault without LF", "0 0\n10 x", 2, "a row must be"},
      {"the first fault only", "0 0\n5 x\n3 -1\n\n", 2, "a row must be"},
      {"a row past the limit", rows, static_cast<long>(kMaxPatternRows) + 2,
       tooManyPatternRows()},
  };
  // One study serves all the cases; just horn.csv is rewritten for each.
  std::string study = kValid;
  study.replace(study.find("beamwidth"), std::string::npos,
                "pattern = \"horn.csv\"\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("horn.csv", c.text);
    try {
      parse(study);
      ADD_FAILURE() << "accepted";
    } catch (const StudyError& e) {
      EXPECT_EQ(e.file(), (dir_ / "horn.csv").string());
      EXPECT_EQ(e.line(), c.line) << e.message();
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
      // The text gives the same fault.
      const auto read = readPatternFile(c.text);
      // The same text goes straight to readPatternFile, past the file reader. It returns a
      // variant, and get_if gives null when that holds no fault, hence the ASSERT before the fault
      // is used.
      const auto* fault = std::get_if<PatternFileFault>(&read);
      ASSERT_NE(fault, nullptr);
      // Both routes must agree on line and wording, which ties the line-by-line reading to the
      // parse of a whole text.
      EXPECT_EQ(fault->line, e.line());
      EXPECT_EQ(fault->what, e.message());
    }
  }
}

// What the reader does to a line comes before the rows are judged: a CR
// left before the CR LF is dropped, and a file beyond the byte limit is
// refused as too large even when its first line is already a fault.
TEST_F(StudyFileTest, ReadsPatternFilesWithTheReadersBounds) {
  std::string study = kValid;
  study.replace(study.find("beamwidth"), std::string::npos,
                "pattern = \"horn.csv\"\n");
  // Each line ends in two CRs, and the last has no LF at all. A CR left in place would become part
  // of the level, so the three rows are read only if the extra ones are dropped.
  write("horn.csv", "0 0\r\r\n90 -20\r\r\n180 -70\r\r");
  const StudyDefinition read = parse(study);
  const FeedTable* table = read.feed.table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->givenRows(), 3u);

  std::string big = "5 x\n";
  big.resize(kMaxPatternBytes + 1, '#');
  write("horn.csv", big);
  try {
    parse(study);
    ADD_FAILURE() << "accepted";
  } catch (const StudyError& e) {
    EXPECT_EQ(e.line(), 0);
    EXPECT_EQ(e.message(), "cannot read: larger than 8192 KiB");
  }
}

// Three reasons with one outcome: a path that does not exist, a folder, and a file larger than the
// caller allows.
TEST_F(StudyFileTest, RefusesAnUnreadableFile) {
  EXPECT_THROW(readWholeFile((dir_ / "none.toml").string(), kMaxStudyBytes),
               StudyError);
  EXPECT_THROW(readWholeFile(dir_.string(), kMaxStudyBytes), StudyError);
  const std::string big = write("big.toml", std::string(2000, '#'));
  // The bound is the argument, not a fixed constant: 2000 bytes are refused at 1000, though far
  // below kMaxStudyBytes.
  EXPECT_THROW(readWholeFile(big, 1000), StudyError);
}

// A folder, a FIFO (which a plain open would wait on for a writer) and a
// device are refused by what they are, before they are opened.
TEST_F(StudyFileTest, RefusesWhatIsNotARegularFile) {
  // Placed in the test's folder, so TearDown removes it with the rest.
  const std::string fifo = (dir_ / "horn.fifo").string();
  // If the FIFO could not be made, the path would be absent and the case below would fail for
  // another reason, so the test stops here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // /dev/zero has no end, so reading it up to the end of the file would not finish without a
  // bound. Both it and the FIFO are expected to give the same message, while a folder has its own.
  const struct {
    std::string path;
    const char* message;
  } cases[] = {{dir_.string(), "cannot read: is a folder"},
               {fifo, "cannot read: not a regular file"},
               {"/dev/zero", "cannot read: not a regular file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      readWholeFile(c.path, kMaxStudyBytes);
      ADD_FAILURE() << "read";
    } catch (const StudyError& e) {
      // The path is carried by file() exactly as it was passed in, and the message holds just the
      // reason.
      EXPECT_EQ(e.file(), c.path);
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

}  // namespace
}  // namespace ringfocus::study
