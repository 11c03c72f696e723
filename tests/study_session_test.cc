// The study against the dialog on the same designs, its refinement, its
// answers file, its thread independence and its faults as a whole program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/step/step_model.h"
#include "design/geometry/exact_design.h"
#include "design/perturbed/aperture_field.h"
#include "design/units.h"
#include "session.h"
#include "study/design_evaluation.h"
#include "study/grid_run.h"
#include "study/number_text.h"
#include "study/refinement.h"
#include "study/study_file.h"
#include "study/study_program.h"
#include "study/study_run.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;
using ringfocus::testing::fileLines;
using ringfocus::testing::runSession;
using ringfocus::testing::valuesAfter;

class StudySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ringfocus_study_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    std::ofstream((dir_ / name).string(), std::ios::binary) << text;
    return (dir_ / name).string();
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int run(std::vector<std::string> args, std::string* errors = nullptr) {
    std::ostringstream out, err;
    const int status = runStudy(args, out, err);
    if (errors) *errors = err.str();
    return status;
  }
  // Runs the study on `workers` threads, its outputs into `out` (created).
  static void runInto(const StudyFile& study, const fs::path& out,
                      int workers) {
    fs::create_directories(out);
    RunSettings settings;
    settings.outputDir = out.string();
    settings.workers = workers;
    std::ostringstream names;
    runStudyFile(study, settings, names);
  }
  std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

std::string studyText(const std::string& ds, const std::string& fd,
                      const std::string& feed = "beamwidth = 60\nlevel = 10") {
  return "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
         "subreflector_diameter = " +
         ds + "\neffective_f_over_d = " + fd +
         "\nfrequency_ghz = 10\nsurface_rms = 0.0003\n[feed]\n" + feed + "\n";
}

std::string dialogAnswers(float ds, float fd) {
  std::ostringstream a;
  a << "r.txt\n8\n20\n"
    << ds << "\n"
    << fd << "\nn\nn\nn\nn\nn\ny\n60 10\nn\nn\nn\nn\n0\n0\n";
  return a.str();
}

// Equal bit for bit, NaN included.
bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The number after `key` in `text` (from `from`), or NaN.
double numberAfter(const std::string& text, const std::string& key,
                   std::size_t from = 0) {
  const std::size_t at = text.find(key, from);
  if (at == std::string::npos) return NAN;
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

TEST_F(StudySessionTest, GridPointsHaveTheDialogsLosses) {
  const std::string path =
      write("grid.toml", studyText("{ from = 1, to = 9, step = 2 }",
                                   "{ from = 0.25, to = 1.25, step = 0.25 }"));
  const StudyFile study = parseStudyFile(read(path), path);
  const DesignEvaluator evaluator(study);
  const StudyGrid grid(study);
  ASSERT_EQ(grid.size(), 25);
  int compared = 0;
  runGrid(evaluator, grid, 3,
          [&](std::int64_t index, const DesignResult& r) {
            if (index % 5 != index / 5) return;  // five along the diagonal
            SCOPED_TRACE(index);
            const float ds = r.point[1], fd = r.point[2];
            const auto session = runSession(dialogAnswers(ds, fd));
            ASSERT_EQ(session.exitStatus, 0) << session.errors;
            EXPECT_TRUE(sameFloat(session.memory.illumination.spilloverLossDb,
                                  r.dialogSpilloverDb));
            EXPECT_TRUE(sameFloat(session.memory.illumination.taperLossDb,
                                  r.dialogTaperDb));
            const auto report = fileLines(session.files.content("r.txt"));
            const auto spill = valuesAfter(report, " Spillover Loss dB =");
            const auto taper = valuesAfter(report, " Amplitude Taper   =");
            ASSERT_EQ(spill.size(), 1u);
            ASSERT_EQ(taper.size(), 1u);
            // Printed with three decimals (a NaN as the dialog prints it).
            if (std::isfinite(r.dialogTaperDb)) {
              EXPECT_NEAR(spill[0], r.dialogSpilloverDb, 0.0005);
              EXPECT_NEAR(taper[0], r.dialogTaperDb, 0.0005);
              // The numbers that choose: the same physics without the dialog's
              // aperture sampling, whose error grows at small f/D where the
              // illumination changes fastest across the aperture.
              EXPECT_NEAR(r.spilloverDb, r.dialogSpilloverDb, 1e-4);
              EXPECT_NEAR(r.taperDb, r.dialogTaperDb,
                          fd >= 0.3f ? 0.003 : 0.020);
            }
            ++compared;
          },
          {});
  EXPECT_EQ(compared, 5);
}

// One study in metres, millimetres and inches: the same designs solve (the
// float search alone stalls on 941, 2421 and 2368 designs of this range in
// the three units), with the same solved dimensions to the float search's
// own convergence error and the same losses. (Dimensions the dialog derives
// by differences of larger numbers, such as the feed's height, carry a few
// hundred float roundings more.)
TEST_F(StudySessionTest, TheLengthUnitChangesNoDesign) {
  struct Unit {
    const char* name;
    double perMetre;
  };
  const Unit kUnits[] = {{"m", 1.0}, {"mm", 1000.0}, {"in", 1.0 / 0.0254}};
  std::vector<StudyFile> studies;
  for (const Unit& u : kUnits) {
    std::ostringstream text;
    text.precision(9);
    const double k = u.perMetre;
    text << "units = \"" << u.name << "\"\nfocal_length = " << 6 * k
         << "\ndiameter = " << 16 * k
         << "\nsubreflector_diameter = { from = " << 1 * k << ", to = " << 8 * k
         << ", step = " << 0.2 * k
         << " }\neffective_f_over_d = { from = 0.1, to = 1, step = 0.05 }"
         << "\nfrequency_ghz = 10\nsurface_rms = " << 0.0003 * k
         << "\n[feed]\nbeamwidth = 60\nlevel = 10\n";
    const std::string path =
        write(std::string("units-") + u.name + ".toml", text.str());
    studies.push_back(parseStudyFile(read(path), path));
  }
  std::vector<DesignEvaluator> evaluators(studies.begin(), studies.end());
  const StudyGrid grid(studies[0]);
  ASSERT_EQ(grid.size(), 36 * 19);
  int solved = 0;
  for (std::int64_t i = 0; i < grid.size(); ++i) {
    SolvedGeometry metres;
    const DesignResult m = evaluators[0].evaluate(grid.point(i), metres);
    const double ds = m.point[1];
    if (m.fault != DesignFault::kNoAxisOffset) ++solved;
    for (std::size_t u = 1; u < std::size(kUnits); ++u) {
      SCOPED_TRACE(::testing::Message()
                   << kUnits[u].name << " Ds " << ds << " f/D " << m.point[2]);
      const StudyGrid scaled(studies[u]);
      SolvedGeometry state;
      const DesignResult r = evaluators[u].evaluate(scaled.point(i), state);
      ASSERT_EQ(r.fault, m.fault);
      if (m.fault != DesignFault::kNone) continue;
      const double k = kUnits[u].perMetre;
      EXPECT_NEAR(state.axisOffset / k, metres.axisOffset, 3e-5 * ds);
      EXPECT_NEAR(state.ellipse2a / k, metres.ellipse2a, 3e-5 * ds);
      EXPECT_NEAR(r.totalDb, m.totalDb, 1e-5);
    }
  }
  EXPECT_GT(solved, grid.size() * 9 / 10);
}

TEST_F(StudySessionTest, RefinementFindsTheFineGridsOptimum) {
  const std::string coarsePath =
      write("coarse.toml", studyText("{ from = 1.5, to = 5, step = 0.25 }",
                                     "{ from = 0.5, to = 1.2, step = 0.05 }"));
  const StudyFile coarse = parseStudyFile(read(coarsePath), coarsePath);
  const DesignEvaluator evaluator(coarse);
  const StudyGrid grid(coarse);
  std::vector<DesignResult> all;
  const GridOutcome outcome = runGrid(
      evaluator, grid, 4,
      [&](std::int64_t, const DesignResult& r) { all.push_back(r); }, {});
  ASSERT_TRUE(outcome.best);
  const Refinement refined =
      refineBest(evaluator, grid, *outcome.best, outcome.bestIndex);
  EXPECT_GT(refined.best.totalDb, outcome.best->totalDb);
  for (const DesignResult& r : all) {
    if (usableDesign(r)) {
      EXPECT_GE(refined.best.totalDb, r.totalDb);
    }
  }

  // A fine grid about the refined point.
  const float ds = refined.best.point[1], fd = refined.best.point[2];
  auto around = [](float centre, float half, float step) {
    std::ostringstream r;
    r << "{ from = " << centre - half << ", to = " << centre + half
      << ", step = " << step << " }";
    return r.str();
  };
  const std::string finePath =
      write("fine.toml",
            studyText(around(ds, 0.2f, 0.005f), around(fd, 0.03f, 0.001f)));
  const StudyFile fine = parseStudyFile(read(finePath), finePath);
  const GridOutcome fineOutcome =
      runGrid(DesignEvaluator(fine), StudyGrid(fine), 8,
              [](std::int64_t, const DesignResult&) {}, {});
  ASSERT_TRUE(fineOutcome.best);
  EXPECT_NEAR(refined.best.point[1], fineOutcome.best->point[1], 0.01);
  EXPECT_NEAR(refined.best.point[2], fineOutcome.best->point[2], 0.002);
  EXPECT_GE(refined.best.totalDb, fineOutcome.best->totalDb - 1e-4f);
}

// The example study (F 8, D 20, a cos^n(theta/2) feed 60 degrees wide at
// 10 dB): an independent integration of its losses puts the optimum at
// Ds 2.316, f/D 0.8816, -0.88197 dB. The objective is flat in Ds (less than
// 0.0003 dB over 2.2-2.45), so Ds is held to the region within 0.001 dB.
TEST_F(StudySessionTest, TheExampleStudysBestIsTheOptimumOfItsLosses) {
  const std::string path = write(
      "example.toml", studyText("{ from = 1.0, to = 5.0, step = 0.1 }",
                                "{ from = 0.15, to = 1.2, step = 0.025 }"));
  const StudyFile study = parseStudyFile(read(path), path);
  const DesignEvaluator evaluator(study);
  const StudyGrid grid(study);
  const GridOutcome outcome =
      runGrid(evaluator, grid, 4, [](std::int64_t, const DesignResult&) {}, {});
  ASSERT_TRUE(outcome.best);
  const Refinement refined =
      refineBest(evaluator, grid, *outcome.best, outcome.bestIndex);
  EXPECT_NEAR(refined.best.totalDb, -0.88197, 0.5e-5);
  EXPECT_NEAR(refined.best.point[2], 0.8816, 0.002);
  EXPECT_NEAR(refined.best.point[1], 2.316, 0.12);
}

TEST_F(StudySessionTest, AnswersFileReproducesTheRefinedBestInTheDialog) {
  for (const char* feed : {"beamwidth = 60\nlevel = 10", "edge_taper = -11"}) {
    SCOPED_TRACE(feed);
    const std::string path = write(
        "best.toml", studyText("{ from = 1.5, to = 4, step = 0.25 }",
                               "{ from = 0.5, to = 1.2, step = 0.05 }", feed));
    ASSERT_EQ(run({path}), 0);
    const auto session = runSession(read(dir_ / "best-best.txt"));
    ASSERT_EQ(session.exitStatus, 0) << session.errors;
    const std::string json = read(dir_ / "best.json");
    const auto at = json.find("\"refined_best\"");
    ASSERT_NE(at, std::string::npos);
    auto field = [&](const std::string& name) {
      const auto p = json.find("\"" + name + "\": ", at);
      return std::stof(json.substr(p + name.size() + 4));
    };
    const auto report =
        fileLines(session.files.content("best-best-report.txt"));
    const auto ds = valuesAfter(report, " Subreflector diameter:");
    ASSERT_EQ(ds.size(), 1u);
    EXPECT_NEAR(ds[0], field("subreflector_diameter"), 0.00005);  // F9.4
    EXPECT_EQ(session.memory.illumination.spilloverLossDb,
              field("dialog_spillover_db"));
    EXPECT_EQ(session.memory.illumination.taperLossDb,
              field("dialog_taper_db"));
  }
}

// The JSON's best design is what the dialog's report of the answers file
// prints, within its printed digits and its single-precision errors.
TEST_F(StudySessionTest, BestDesignIsWhatTheDialogBuilds) {
  const std::string path =
      write("build.toml", studyText("{ from = 1.5, to = 4, step = 0.25 }",
                                    "{ from = 0.5, to = 1.2, step = 0.05 }"));
  ASSERT_EQ(run({path}), 0);
  const auto session = runSession(read(dir_ / "build-best.txt"));
  ASSERT_EQ(session.exitStatus, 0) << session.errors;
  const auto report = fileLines(session.files.content("build-best-report.txt"));
  const std::string json = read(dir_ / "build.json");
  const auto at = json.find("\"best_design\"");
  ASSERT_NE(at, std::string::npos);
  auto field = [&](const std::string& name) {
    const auto p = json.find("\"" + name + "\": ", at);
    return std::stod(json.substr(p + name.size() + 4));
  };
  const struct {
    const char* key;
    const char* label;
    double tolerance;  // half the printed last digit and the float errors
  } kDimensions[] = {
      {"axis_offset", " Axis offset d:", 0.5e-5 + 3e-5 * 4},
      {"effective_f_over_d", " Effective f/D:", 0.5e-5},
      {"main_vertex_to_feed", " Main Vertex to feed:", 0.5e-4 + 2e-4},
      {"feed_to_subreflector", " Feed to subreflect.:", 0.5e-4 + 2e-4},
      {"main_depth", " Main reflector depth:", 0.5e-4 + 2e-4},
      {"vertex_to_subreflector_top", " Vertex to subr. Top:", 0.5e-4 + 2e-4},
      {"axis_tilt", " Axis tilt:", 0.005 + 0.005},
      {"ellipse_2c", " Ellipse 2*C:", 0.5e-4 + 2e-4},
      {"eccentricity", " Eccentricity:", 0.5e-5 + 3e-5},
  };
  for (const auto& d : kDimensions) {
    const auto printed = valuesAfter(report, d.label);
    ASSERT_FALSE(printed.empty()) << d.label;
    EXPECT_NEAR(field(d.key), printed[0], d.tolerance) << d.key;
  }
  // The feed stands on the axis at the main vertex-to-feed height, and the
  // main reflector starts at the main-vertex plane.
  EXPECT_NE(json.find("\"feed\": [0, ", at), std::string::npos);
  const auto main = json.find("\"main_profile\": [[", at);
  ASSERT_NE(main, std::string::npos);
  const double innerRho = std::stod(json.substr(main + 18));
  const auto ds = valuesAfter(report, " Subreflector diameter:");
  ASSERT_EQ(ds.size(), 1u);
  EXPECT_NEAR(innerRho, ds[0] / 2, 0.5e-4);
}

// A study that asks for the machining table and both exports gets an
// answers file with which the dialog writes them.
TEST_F(StudySessionTest, AnswersFileWritesTheOutputsAsked) {
  const std::string path =
      write("make.toml",
            studyText("{ from = 1.5, to = 4, step = 0.25 }",
                      "{ from = 0.5, to = 1.2, step = 0.05 }") +
                "[outputs]\nmachining = true\nticra = true\nchamp = true\n");
  ASSERT_EQ(run({path}), 0);
  const auto session = runSession(read(dir_ / "make-best.txt"));
  ASSERT_EQ(session.exitStatus, 0) << session.errors;
  for (const char* name :
       {"make-best-sub-ticra.txt", "make-best-sub-champ.txt",
        "make-best-main-ticra.txt", "make-best-main-champ.txt"}) {
    EXPECT_FALSE(session.files.content(name).empty()) << name;
  }
  // The machining table: 13 rows from the axis to the rim.
  const auto report = fileLines(session.files.content("make-best-report.txt"));
  const auto header =
      std::find(report.begin(), report.end(), " Subreflector dimensions");
  ASSERT_NE(header, report.end());
  EXPECT_EQ(header + 15 <= report.end(), true);
  EXPECT_EQ(*(header + 2), "     0.000    0.000");
}

// Only the outputs the study asks for: each of machining, ticra and champ
// alone, and none, each written or declined as asked.
TEST_F(StudySessionTest, AnswersFileDeclinesWhatIsNotAsked) {
  const char* exports[] = {
      "best-best-sub-ticra.txt", "best-best-main-ticra.txt",
      "best-best-sub-champ.txt", "best-best-main-champ.txt"};
  struct Case {
    const char* outputs;
    bool machining, ticra, champ;
  };
  const Case cases[] = {
      {"", false, false, false},
      {"[outputs]\nmachining = true\n", true, false, false},
      {"[outputs]\nticra = true\nchamp = false\n", false, true, false},
      {"[outputs]\nchamp = true\n", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputs);
    const std::string path =
        write("best.toml", studyText("{ from = 2, to = 3, step = 0.5 }",
                                     "{ from = 0.6, to = 0.8, step = 0.1 }") +
                               c.outputs);
    ASSERT_EQ(run({path}), 0);
    const auto session = runSession(read(dir_ / "best-best.txt"));
    ASSERT_EQ(session.exitStatus, 0) << session.errors;
    const std::string& report = session.files.content("best-best-report.txt");
    EXPECT_EQ(report.find(" Subreflector dimensions") != std::string::npos,
              c.machining);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(session.files.exists(exports[k]), k < 2 ? c.ticra : c.champ)
          << exports[k];
    }
  }
}

// The dialog keeps an f/D answer as the float strtof reads, even one a
// single step above a short decimal ("0.70000005" is not 0.7f); so the
// answers file, whose numbers are the shortest that read back, gives the
// dialog the refined best's own floats.
TEST_F(StudySessionTest, AnswersFileGivesTheDialogTheRefinedBestsFloats) {
  for (const char* fd : {"0.70000005", "0.7", "0.88017577"}) {
    SCOPED_TRACE(fd);
    const auto session = runSession(std::string("r.txt\n8\n20\n3\n") + fd +
                                    "\nn\nn\nn\nn\nn\nn\nn\n0\n0\n");
    ASSERT_EQ(session.exitStatus, 0) << session.errors;
    EXPECT_EQ(session.memory.geometry.effectiveFD, std::strtof(fd, nullptr));
  }
  EXPECT_NE(std::strtof("0.70000005", nullptr), 0.7f);

  const std::string path =
      write("exact.toml", studyText("{ from = 1.5, to = 4, step = 0.25 }",
                                    "{ from = 0.5, to = 1.2, step = 0.05 }"));
  ASSERT_EQ(run({path}), 0);
  const std::string json = read(dir_ / "exact.json");
  const auto at = json.find("\"refined_best\"");
  ASSERT_NE(at, std::string::npos);
  auto field = [&](const std::string& name) {
    const auto p = json.find("\"" + name + "\": ", at);
    return std::strtof(json.c_str() + p + name.size() + 4, nullptr);
  };
  std::istringstream answers(read(dir_ / "exact-best.txt"));
  std::string line;
  std::vector<float> inputs;  // F, D, Ds and f/D after the report's name
  std::getline(answers, line);
  for (int k = 0; k < 4 && std::getline(answers, line); ++k) {
    inputs.push_back(std::strtof(line.c_str(), nullptr));
  }
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(inputs[0], field("focal_length"));
  EXPECT_EQ(inputs[1], 20.0f);
  EXPECT_EQ(inputs[2], field("subreflector_diameter"));
  EXPECT_EQ(inputs[3], field("effective_f_over_d"));
  const auto session = runSession(read(dir_ / "exact-best.txt"));
  ASSERT_EQ(session.exitStatus, 0) << session.errors;
  EXPECT_EQ(session.memory.geometry.effectiveFD, field("effective_f_over_d"));
}

TEST_F(StudySessionTest, FilesDoNotDependOnTheThreadCount) {
  const std::string path =
      write("t.toml", studyText("{ from = 1.5, to = 16, step = 0.5 }",
                                "{ from = 0.2, to = 1.2, step = 0.05 }"));
  const StudyFile study = parseStudyFile(read(path), path);
  std::vector<std::string> first;
  for (int workers : {1, 2, 13}) {
    SCOPED_TRACE(workers);
    const fs::path out = dir_ / std::to_string(workers);
    runInto(study, out, workers);
    std::vector<std::string> files;
    for (const char* n : {"t.csv", "t.json", "t.html", "t-best.txt"}) {
      files.push_back(read(out / n));
      EXPECT_FALSE(files.back().empty()) << n;
    }
    if (first.empty()) first = files;
    EXPECT_EQ(files, first);
  }
  // The range reaches designs with a warning, and the page counts them.
  EXPECT_NE(first[0].find("\"Warning: "), std::string::npos);
  EXPECT_NE(first[2].find("designs with a warning"), std::string::npos);
}

// Physical optics near the best: the designs within 0.5 dB of the best by
// ray optics, the refined best first, each with its diffraction loss, and
// the subreflectors under 10 wavelengths marked; the files do not depend on
// the thread count.
TEST_F(StudySessionTest, PhysicalOpticsNearTheBest) {
  const std::string path =
      write("p.toml",
            "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
            "subreflector_diameter = { from = 1.5, to = 3, step = 0.5 }\n"
            "effective_f_over_d = { from = 0.5, to = 1.0, step = 0.1 }\n"
            "frequency_ghz = 1.5\nanalysis = \"physical-optics-near-best\"\n"
            "[feed]\nbeamwidth = 60\nlevel = 10\n");
  const StudyFile study = parseStudyFile(read(path), path);
  std::vector<std::string> first;
  for (int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    const fs::path out = dir_ / std::to_string(workers);
    runInto(study, out, workers);
    std::vector<std::string> files;
    for (const char* n : {"p-physical-optics.csv", "p.json", "p.html", "p.csv"})
      files.push_back(read(out / n));
    if (first.empty()) first = files;
    EXPECT_EQ(files, first);
  }
  // The study's own rows: the last three cells of each, its diffraction
  // and cross-polar terms and the small-subreflector mark, filled exactly
  // for the grid designs the pass evaluated and with the pass's values.
  std::vector<std::array<std::string, 3>> lastThree;
  {
    std::istringstream main(first[3]);
    std::string row;
    std::getline(main, row);
    EXPECT_EQ(row.substr(row.size() - 46),
              ",diffraction_db,crosspol_db,small_subreflector");
    while (std::getline(main, row)) {
      const std::size_t third = row.rfind(',');
      const std::size_t second = row.rfind(',', third - 1);
      const std::size_t before = row.rfind(',', second - 1);
      lastThree.push_back({row.substr(before + 1, second - before - 1),
                           row.substr(second + 1, third - second - 1),
                           row.substr(third + 1)});
    }
  }
  ASSERT_EQ(lastThree.size(), 4u * 6u);
  std::vector<bool> evaluated(lastThree.size(), false);
  std::istringstream csv(first[0]);
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line.rfind("grid_index,focal_length,subreflector_diameter,", 0),
            0u);
  int rows = 0;
  while (std::getline(csv, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');)
      cells.push_back(cell);
    ASSERT_EQ(cells.size(), 15u) << line;
    EXPECT_EQ(cells[0].empty(), rows == 0) << line;  // the refined best
    const double ds = std::stod(cells[2]);
    const double wavelengths = ds * 1.5 / 0.299792458;
    EXPECT_NEAR(std::stod(cells[13]), wavelengths, 1e-4 * wavelengths);
    EXPECT_EQ(cells[14], wavelengths < 10 ? "true" : "false") << line;
    EXPECT_LT(std::stod(cells[5]), 0.0) << line;  // diffraction
    if (!cells[0].empty()) {
      const std::size_t index = std::stoul(cells[0]);
      ASSERT_LT(index, lastThree.size());
      evaluated[index] = true;
      EXPECT_EQ(lastThree[index][0], cells[5]) << line;
      EXPECT_EQ(lastThree[index][1], cells[7]) << line;
      EXPECT_EQ(lastThree[index][2], cells[14]) << line;
    }
    ++rows;
  }
  for (std::size_t i = 0; i < lastThree.size(); ++i) {
    if (evaluated[i]) continue;
    EXPECT_EQ(lastThree[i], (std::array<std::string, 3>{})) << i;
  }
  EXPECT_GT(rows, 1);
  EXPECT_LE(rows, 60);
  EXPECT_NE(first[1].find("\"physical_optics\": {\"analysis\": "
                          "\"physical-optics-near-best\""),
            std::string::npos);
  EXPECT_NE(first[2].find("<h2>Physical optics</h2>"), std::string::npos);
  // Its regions are those of physical optics within the window, and say so.
  EXPECT_NE(first[1].find("\"regions_by\": \"physical-optics-near-best\""),
            std::string::npos);
  EXPECT_NE(first[2].find("(the regions end at that window)"),
            std::string::npos);
  EXPECT_NE(first[2].find("Patterns of the chosen design by physical optics"),
            std::string::npos);
}

// Every design by physical optics: each usable grid design is evaluated
// and its row filled, the best by physical optics (refined between the grid
// points) is at least every evaluated design, and the answers to build are
// that design's, not the ray-optics best's.
TEST_F(StudySessionTest, PhysicalOpticsEverywhereChoosesItsOwnBest) {
  const std::string path =
      write("q.toml",
            "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
            "subreflector_diameter = { from = 1.5, to = 3, step = 0.5 }\n"
            "effective_f_over_d = { from = 0.5, to = 1.0, step = 0.1 }\n"
            "frequency_ghz = 1.5\nanalysis = \"physical-optics\"\n"
            "[feed]\nbeamwidth = 60\nlevel = 10\n");
  const StudyFile study = parseStudyFile(read(path), path);
  runInto(study, dir_, 2);
  auto cellsOf = [](const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');)
      cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
  };
  // The usable rows of the study's CSV (a warning is quoted) all carry a
  // diffraction term but those of a subreflector under 8 wavelengths (Ds
  // 1.5 m at 1.5 GHz is 7.5), which physical optics leaves out.
  std::istringstream main(read(dir_ / "q.csv"));
  std::string line;
  std::getline(main, line);
  std::size_t usable = 0, small = 0;
  while (std::getline(main, line)) {
    if (line.find('"') != std::string::npos) continue;
    ++usable;
    const std::vector<std::string> cells = cellsOf(line);
    const bool under8 = std::stod(cells[1]) * 1.5 / 0.299792458 < 8;
    small += under8;
    EXPECT_EQ(cells[cells.size() - 3].empty(), under8) << line;
  }
  ASSERT_GT(usable, 1u);
  std::istringstream po(read(dir_ / "q-physical-optics.csv"));
  std::getline(po, line);
  EXPECT_EQ(line.substr(line.size() - 27), ",small_subreflector,omitted");
  std::size_t indexed = 0, omitted = 0;
  double bestTotal = -1e30, bestDs = 0, bestFD = 0;
  std::vector<std::pair<double, int>> gridTotals;  // usable grid designs
  while (std::getline(po, line)) {
    const std::vector<std::string> cells = cellsOf(line);
    ASSERT_EQ(cells.size(), 16u) << line;
    if (!cells[0].empty()) ++indexed;
    if (!cells[15].empty()) {
      ++omitted;
      EXPECT_EQ(cells[15],
                "physical optics needs a subreflector at least 8 wavelengths "
                "across");
      for (int k : {4, 5, 6, 7, 9, 10, 11}) EXPECT_EQ(cells[k], "") << line;
      continue;
    }
    EXPECT_FALSE(cells[9].empty()) << line;
    const double total = std::stod(cells[9]);
    if (!cells[0].empty()) gridTotals.push_back({total, std::stoi(cells[0])});
    if (total > bestTotal) {
      bestTotal = total;
      bestDs = std::stod(cells[2]);
      bestFD = std::stod(cells[3]);
    }
  }
  EXPECT_EQ(indexed, usable);
  EXPECT_EQ(omitted, small);
  // The answers give Ds and f/D on their fourth and fifth lines.
  std::istringstream answers(read(dir_ / "q-best.txt"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(answers, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_NEAR(std::stod(lines[3]), bestDs, 5e-6 * bestDs);
  EXPECT_NEAR(std::stod(lines[4]), bestFD, 5e-6 * bestFD);
  EXPECT_NE(read(dir_ / "q.html").find("is the design to build"),
            std::string::npos);
  // The regions and the ten best are by physical optics: the grid designs
  // within 0.1 dB of the best by it, and the best of them first.
  const std::string json = read(dir_ / "q.json");
  EXPECT_NE(json.find("\"regions_by\": \"physical-optics\""),
            std::string::npos);
  std::size_t within = 0;
  for (const auto& [total, index] : gridTotals) {
    // The CSV's totals are shortest floats: exact.
    within += total >= static_cast<float>(bestTotal - 0.1) ? 1 : 0;
  }
  std::stable_sort(
      gridTotals.begin(), gridTotals.end(),
      [](const auto& a, const auto& b) { return a.first > b.first; });
  EXPECT_EQ(numberAfter(json, "\"within_0_1_db\": {\"designs\": "),
            static_cast<double>(within));
  EXPECT_EQ(numberAfter(json, "\"ten_best\": ["), gridTotals.front().second);
  EXPECT_NE(read(dir_ / "q.html")
                .find("The regions and the ten best are by physical optics."),
            std::string::npos);
}

// Studies that physical optics cannot answer whole: each runs with the
// designs it cannot evaluate left out of the choice and said why, or is
// refused before anything is written, never aborts nor prints a number
// that is not one.
TEST_F(StudySessionTest, PhysicalOpticsBeyondItsReachIsMarkedOrRefused) {
  // A horn 1 mm across blocks none of the small dish's rays.
  auto study = [](const std::string& sizes, const std::string& analysis) {
    return "units = \"m\"\n" + sizes + "\nanalysis = \"" + analysis +
           "\"\n[feed]\nbeamwidth = 60\nlevel = 10\n"
           "aperture_diameter = 0.001\n";
  };
  // A 0.3 m dish at 8.5 GHz is 8.5 wavelengths across, its subreflectors
  // 0.85 to 2.6; the page's cuts would run past 180 degrees.
  const std::string smallDish =
      "focal_length = 0.12\ndiameter = 0.3\nfrequency_ghz = 8.5\n"
      "subreflector_diameter = { from = 0.03, to = 0.09, step = 0.015 }\n"
      "effective_f_over_d = { from = 0.4, to = 1.0, step = 0.1 }";
  const std::string million =
      "focal_length = { from = 6, to = 10, step = 0.004 }\ndiameter = 20\n"
      "subreflector_diameter = { from = 2, to = 4, step = 0.004 }\n"
      "effective_f_over_d = 0.6\nfrequency_ghz = 10";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> options;
    int status;
    const char* expected;  // on the page (status 0) or in the fault
  };
  const Case cases[] = {
      {"a small dish, every design",
       study(smallDish, "physical-optics"),
       {},
       0,
       "left out of the choice, without numbers: physical optics needs a "
       "subreflector at least 8 wavelengths across"},
      {"a small dish, near the best",
       study(smallDish, "physical-optics-near-best"),
       {},
       0,
       "left out of the choice, without numbers: physical optics needs a "
       "subreflector at least 8 wavelengths across"},
      {"a million designs",
       study(million, "physical-optics"),
       {},
       2,
       "physical optics of 501501 designs is"},
      {"a focal length past the reach",
       study("focal_length = 1e4\ndiameter = 20\nsubreflector_diameter = 3\n"
             "effective_f_over_d = 0.6\nfrequency_ghz = 10",
             "physical-optics"),
       {},
       2,
       "3000 along the focal length"},
      {"a small study, forced",
       study("focal_length = 8\ndiameter = 20\nsubreflector_diameter = 3\n"
             "effective_f_over_d = 0.6\nfrequency_ghz = 1.5",
             "physical-optics-near-best"),
       {"--force"},
       0,
       "<h2>Physical optics</h2>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string path = write("h.toml", c.text);
    std::vector<std::string> args{path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string errors;
    ASSERT_EQ(run(args, &errors), c.status) << errors;
    if (c.status != 0) {
      EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
      EXPECT_EQ(listing(dir_), std::vector<std::string>{"h.toml"});
      continue;
    }
    const std::string page = read(dir_ / "h.html");
    EXPECT_NE(page.find(c.expected), std::string::npos);
    for (const char* file : {"h.csv", "h.json", "h-physical-optics.csv"}) {
      std::string text = read(dir_ / file);
      std::transform(text.begin(), text.end(), text.begin(), ::tolower);
      EXPECT_EQ(text.find("nan"), std::string::npos) << file;
      EXPECT_EQ(text.find("inf"), std::string::npos) << file;
    }
  }
}

TEST_F(StudySessionTest, WithEveryDesignWarnedThereIsNoBest) {
  const std::string path =
      write("none.toml", studyText("{ from = 21, to = 25, step = 1 }", "0.6"));
  ASSERT_EQ(run({path}), 0);
  EXPECT_EQ(listing(dir_),
            (std::vector<std::string>{".ringfocus-manifest", "none.csv",
                                      "none.html", "none.json", "none.toml"}));
  EXPECT_NE(read(dir_ / "none.json").find("\"grid_best\": null"),
            std::string::npos);
  EXPECT_NE(read(dir_ / "none.html").find("there is no best design"),
            std::string::npos);
}

TEST_F(StudySessionTest, AFaultPrintsOneLineAndWritesNothing) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // the start of the one line
  };
  write("short.csv", "0, 0\n30, -3\n");
  std::string inHz = studyText("3", "0.6");
  inHz.replace(inHz.find("frequency_ghz = 10"), 18, "frequency_ghz = 12e9");
  const Case cases[] = {
      {"frequency in Hz", inHz,
       "ringfocus-study: " + (dir_ / "bad.toml").string() +
           ":6: frequency_ghz must be between 0.1 and 3000 GHz"},
      {"a folder as pattern", studyText("3", "0.6", "pattern = \".\""),
       "ringfocus-study: " + (dir_ / ".").string() +
           ": cannot read: is a folder"},
      {"bad value", studyText("0", "0.6"),
       "ringfocus-study: " + (dir_ / "bad.toml").string() + ":4: "},
      {"short pattern", studyText("3", "0.6", "pattern = \"short.csv\""),
       "ringfocus-study: " + (dir_ / "short.csv").string() + ":2: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write("bad.toml", c.text);
    std::string errors;
    EXPECT_EQ(run({path}, &errors), 2);
    EXPECT_EQ(errors.rfind(c.expected, 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    EXPECT_EQ(listing(dir_),
              (std::vector<std::string>{"bad.toml", "short.csv"}));
  }
  std::string errors;
  EXPECT_EQ(run({(dir_ / "absent.toml").string()}, &errors), 2);
  // An output folder under a regular file cannot be made.
  EXPECT_EQ(run({write("ok.toml", studyText("3", "0.6")), "-o",
                 (dir_ / "ok.toml" / "out").string()},
                &errors),
            2);
  EXPECT_NE(errors.find("Not a directory"), std::string::npos) << errors;
  EXPECT_EQ(run({}, &errors), 2);
  EXPECT_EQ(run({"a.toml", "b.toml"}, &errors), 2);
}

// A table in dBi is the same feed as the table relative to its peak, and
// the page says how its levels were taken.
TEST_F(StudySessionTest, ATableNotRelativeToItsPeakIsNormalisedWithANote) {
  std::string relative, dbi;
  for (int deg = 0; deg <= 180; deg += 5) {
    const double db = std::max(
        20 * 12 * std::log10(std::cos(deg * 3.14159265358979 / 360)), -300.0);
    relative += std::to_string(deg) + " " + std::to_string(db) + "\n";
    dbi += std::to_string(deg) + " " + std::to_string(db + 17.5) + "\n";
  }
  write("relative.csv", relative);
  write("dbi.csv", dbi);
  const std::string grid = "{ from = 2, to = 4, step = 1 }";
  ASSERT_EQ(run({write("a.toml",
                       studyText(grid, "0.6", "pattern = \"relative.csv\""))}),
            0);
  ASSERT_EQ(
      run({write("b.toml", studyText(grid, "0.6", "pattern = \"dbi.csv\""))}),
      0);
  EXPECT_EQ(read(dir_ / "a.csv"), read(dir_ / "b.csv"));
  EXPECT_EQ(read(dir_ / "a.html").find("largest level"), std::string::npos);
  EXPECT_NE(read(dir_ / "b.html")
                .find("The pattern file's largest level is 17.50 dB, not 0"),
            std::string::npos);
}

// Names from the study file or the command line are shown with their
// control characters escaped: a key, a pattern file name or an option
// cannot break the one line or drive the terminal.
TEST_F(StudySessionTest, AFaultNamesUserTextWithControlsEscaped) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* expected;  // within the line
  };
  const std::string key = write(
      "key.toml", studyText("3", "0.6") + "\"col\\nour\\u001b[2J\" = 3\n");
  const std::string pattern = write(
      "pattern.toml", studyText("3", "0.6", "pattern = \"a\\r\\nb.csv\""));
  const Case cases[] = {
      {"key", {key}, ":11: unknown key feed.col\\x0aour\\x1b[2J"},
      {"pattern file", {pattern}, "a\\x0d\\x0ab.csv: cannot read"},
      {"option", {"-\x1b]0;t\x07"}, "unknown option -\\x1b]0;t\\x07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string errors;
    EXPECT_EQ(run(c.args, &errors), 2);
    EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    EXPECT_EQ(errors.find_first_of("\r\x1b\x07"), std::string::npos);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

TEST_F(StudySessionTest, AFailedOutputLeavesNoFileBehind) {
  // A folder in the way of the page: the CSV and JSON were written to their
  // temporary files by then, and must go too.
  const std::string path = write("x.toml", studyText("3", "0.6"));
  fs::create_directories(dir_ / "x.html");
  std::string errors;
  EXPECT_EQ(run({path}, &errors), 2);
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"x.html", "x.toml"}));
}

// No output may replace a file the study reads: the pattern beside it
// under the CSV's name, a study file named like an output, a hard link to
// the pattern under the CSV's name. Each is refused before anything is
// written, naming both files, and the input keeps its bytes.
// [compliance] judges the design to build over the whole sphere: each
// envelope's verdict in the JSON (the typical design with an absorbing hub
// at 2 GHz meets 47 CFR 25.209(a)(1) and S.580, and not a mask 30 dB under
// the usual ones), a section on the page, the cuts as uniform records in
// NAME-pattern.cut, the same bytes on any number of threads.
TEST_F(StudySessionTest, SlowComplianceJudgesTheDesignToBuild) {
  write("mask.txt", "# a strict mask\n1 -30\n180 -60\n");
  const std::string path =
      write("c.toml",
            "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
            "subreflector_diameter = 3\neffective_f_over_d = 0.6\n"
            "frequency_ghz = 2\nhub = \"absorbing\"\n[feed]\nbeamwidth = 60\n"
            "level = 10\n[compliance]\nenvelopes = [\"fcc-25.209-a1\", "
            "\"itu-s580\"]\nenvelope_file = \"mask.txt\"\n");
  const StudyFile study = parseStudyFile(read(path), path);
  std::vector<std::string> first;
  for (int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    const fs::path out = dir_ / std::to_string(workers);
    runInto(study, out, workers);
    std::vector<std::string> files;
    for (const char* n : {"c.json", "c.html", "c-pattern.cut"})
      files.push_back(read(out / n));
    if (first.empty()) first = files;
    EXPECT_EQ(files, first);
  }
  const std::string& json = first[0];
  EXPECT_NE(json.find("\"compliance\": {\"hub\": \"absorbing\""),
            std::string::npos);
  for (auto [name, verdict] :
       {std::pair{"fcc-25.209-a1", "true"}, std::pair{"itu-s580", "true"},
        std::pair{"mask.txt", "false"}}) {
    SCOPED_TRACE(name);
    const std::size_t at =
        json.find(std::string("\"envelope\": \"") + name + "\"");
    ASSERT_NE(at, std::string::npos);
    const std::size_t v = json.find("\"verdict\": ", at);
    EXPECT_EQ(json.substr(v + 11, std::string(verdict).size()), verdict);
  }
  EXPECT_NE(first[1].find("<h2>Sidelobe envelopes</h2>"), std::string::npos);
  // Three cuts, each a title, a header and its records over -180 .. 180.
  std::istringstream cut(first[2]);
  std::string title, header;
  std::getline(cut, title);
  std::getline(cut, header);
  EXPECT_NE(title.find("phases at the main reflector's vertex"),
            std::string::npos);
  std::istringstream fields(header);
  double start = 0, step = 0;
  long count = 0;
  fields >> start >> step >> count;
  EXPECT_EQ(start, -180.0);
  EXPECT_NEAR(step * (count - 1), 360.0, 1e-9);
  EXPECT_LE(step, 0.15 / 80.0 / kDegreeDouble + 1e-12);  // lambda / (4 D)
  const std::size_t lines = static_cast<std::size_t>(
      std::count(first[2].begin(), first[2].end(), '\n'));
  EXPECT_EQ(lines, 3u * (2u + static_cast<std::size_t>(count)));
}

// Over a band, [compliance] judges the design to build at each frequency:
// each frequency's figures are those the one-frequency study of that
// frequency gives the same design, its size in wavelengths D f / c.
TEST_F(StudySessionTest, SlowComplianceOverABandJudgesEachFrequency) {
  const auto text = [](const std::string& frequencies) {
    std::string study =
        "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
        "subreflector_diameter = 3\neffective_f_over_d = 0.6\n";
    study.append(frequencies);
    study.append(
        "hub = \"absorbing\"\n[feed]\nbeamwidth = 60\nlevel = 10\n"
        "[compliance]\nenvelopes = [\"fcc-25.209-a1\", \"itu-s580\"]\n");
    return study;
  };
  // The numbers after each `key` in `json`, from `from` up to `to`.
  const auto numbers = [](const std::string& json, const std::string& key,
                          std::size_t from, std::size_t to) {
    std::vector<double> out;
    for (std::size_t at = json.find(key, from); at < to;
         at = json.find(key, at + 1))
      out.push_back(std::stod(json.substr(at + key.size())));
    return out;
  };
  const std::string bandPath =
      write("b.toml", text("frequencies_ghz = [1.5, 2, 2.5]\n"));
  runInto(parseStudyFile(read(bandPath), bandPath), dir_ / "b", 3);
  const std::string json = read(dir_ / "b" / "b.json");
  const std::size_t band =
      json.find("\"band\": [", json.find("\"compliance\""));
  ASSERT_NE(band, std::string::npos);
  const std::size_t cuts = json.find("\"cuts\"", band);
  const std::vector<double> across =
      numbers(json, "\"wavelengths_across\": ", band, cuts);
  ASSERT_EQ(across.size(), 3u);
  const double ghz[] = {1.5, 2, 2.5};
  const char* const names[] = {"f0", "f1", "f2"};
  const char* const lines[] = {"frequency_ghz = 1.5\n", "frequency_ghz = 2\n",
                               "frequency_ghz = 2.5\n"};
  std::vector<std::size_t> starts;
  for (std::size_t at = json.find("{\"frequency_ghz\": ", band); at < cuts;
       at = json.find("{\"frequency_ghz\": ", at + 1))
    starts.push_back(at);
  ASSERT_EQ(starts.size(), 3u);
  starts.push_back(cuts);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(ghz[i]);
    EXPECT_NEAR(across[i], 20 * ghz[i] / 0.299792458, 1e-3);
    const std::string name = names[i];
    const std::string path = write(name + ".toml", text(lines[i]));
    runInto(parseStudyFile(read(path), path), dir_ / name, 3);
    const std::string one = read(dir_ / name / (name + ".json"));
    const std::size_t from = one.find("\"compliance\"");
    const std::size_t to = one.find("\"cuts\"", from);
    for (const char* key :
         {"\"worst_exceedance_db\": ", "\"fraction_above\": "}) {
      SCOPED_TRACE(key);
      const std::vector<double> expected = numbers(one, key, from, to);
      ASSERT_EQ(expected.size(), 2u);
      EXPECT_EQ(numbers(json, key, starts[i], starts[i + 1]), expected);
    }
  }
  EXPECT_NE(read(dir_ / "b" / "b.html").find("Over the band, the same design"),
            std::string::npos);
}

// With require = true the design to build is the best near the best that
// meets every envelope with a verdict: the typical design meets 47 CFR
// 25.209(a)(1) at once; against a mask 30 dB under the usual ones every
// design near the best is judged and fails, and the page says so.
TEST_F(StudySessionTest, SlowRequiredComplianceJudgesTheDesignsNearTheBest) {
  write("mask.txt", "1 -30\n180 -60\n");
  auto studyWith = [](const std::string& compliance) {
    return "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
           "subreflector_diameter = 3\n"
           "effective_f_over_d = { from = 0.5, to = 0.7, step = 0.1 }\n"
           "frequency_ghz = 2\n[feed]\nbeamwidth = 60\nlevel = 10\n"
           "[compliance]\nrequire = true\n" +
           compliance;
  };
  struct Case {
    const char* compliance;
    std::size_t judged;
    const char* words;
  };
  const Case cases[] = {
      {"envelopes = [\"fcc-25.209-a1\"]\n", 1, "0 better designs fail it."},
      // The refined best, then the one grid design within 0.5 dB of it.
      {"envelope_file = \"mask.txt\"\n", 2,
       "No design near the best meets them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compliance);
    const std::string path = write("r.toml", studyWith(c.compliance));
    const StudyFile study = parseStudyFile(read(path), path);
    const fs::path out = dir_ / "out";
    fs::remove_all(out);
    runInto(study, out, 3);
    const std::string json = read(out / "r.json");
    const std::size_t at = json.find("\"required\": [");
    ASSERT_NE(at, std::string::npos);
    const std::string required = json.substr(at, json.find(']', at) - at);
    std::size_t judged = 0;
    for (std::size_t p = required.find("\"meets\""); p != std::string::npos;
         p = required.find("\"meets\"", p + 1))
      ++judged;
    EXPECT_EQ(judged, c.judged);
    EXPECT_NE(read(out / "r.html").find(c.words), std::string::npos);
  }
}

// Every number that follows `key` in `text`, in order.
std::vector<double> numbersAfter(const std::string& text,
                                 const std::string& key) {
  std::vector<double> out;
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at + 1))
    out.push_back(std::strtod(text.c_str() + at + key.size(), nullptr));
  return out;
}

// In a world all at 100 K (a sky file flat at 100 K over a ground at
// 100 K) the antenna hears 100 K at every elevation, whatever its pattern;
// the page names the sky file, not an assumed sky.
TEST_F(StudySessionTest, AUniformWorldGivesItsTemperature) {
  write("sky.txt", "0 100\n90 100\n");
  const std::string path =
      write("n.toml",
            "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
            "subreflector_diameter = 3\neffective_f_over_d = 0.6\n"
            "frequency_ghz = 2\n[feed]\nbeamwidth = 60\nlevel = 10\n"
            "[noise]\nsky_file = \"sky.txt\"\nground_k = 100\n"
            "elevations = [5, 30, 90]\n");
  runInto(parseStudyFile(read(path), path), dir_ / "out", 3);
  const std::string json = read(dir_ / "out" / "n.json");
  const std::vector<double> ta = numbersAfter(json, "\"antenna_k\": ");
  ASSERT_EQ(ta.size(), 3u);
  for (double k : ta) EXPECT_NEAR(k, 100.0, 1e-9);
  // T_sys adds the 50 K LNA, and G/T is G - 10 log10 150 K.
  for (double k : numbersAfter(json, "\"system_k\": "))
    EXPECT_NEAR(k, 150.0, 1e-9);
  const std::string page = read(dir_ / "out" / "n.html");
  EXPECT_NE(page.find("<h2>Noise temperature and G/T</h2>"), std::string::npos);
  EXPECT_NE(page.find("the sky file sky.txt"), std::string::npos);
  EXPECT_EQ(page.find("(assumed)"), std::string::npos);
}

// choose = "g-over-t" judges the near-best designs by physical optics at
// the choosing elevation and builds the one of the best G/T, which the
// page puts beside the best by gain; the same bytes on any number of
// threads.
TEST_F(StudySessionTest, SlowGOverTChoosesAmongTheNearBest) {
  const std::string path =
      write("g.toml",
            "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
            "subreflector_diameter = 3\n"
            "effective_f_over_d = { from = 0.5, to = 0.8, step = 0.1 }\n"
            "frequency_ghz = 2\nanalysis = \"physical-optics-near-best\"\n"
            "choose = \"g-over-t\"\nchoose_elevation = 10\n[feed]\n"
            "beamwidth = 60\nlevel = 10\n[noise]\nelevations = [10, 90]\n");
  const StudyFile study = parseStudyFile(read(path), path);
  std::vector<std::string> first;
  for (int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    const fs::path out = dir_ / std::to_string(workers);
    runInto(study, out, workers);
    const std::vector<std::string> files = {read(out / "g.json"),
                                            read(out / "g.html")};
    if (first.empty()) first = files;
    EXPECT_EQ(files, first);
  }
  const std::string& json = first[0];
  const std::size_t at = json.find("\"choice\": ");
  ASSERT_NE(at, std::string::npos);
  const std::string choice = json.substr(at);
  const std::vector<double> merit = numbersAfter(choice, "\"g_over_t_db\": ");
  ASSERT_GE(merit.size(), 2u);
  const std::size_t chosen =
      static_cast<std::size_t>(numbersAfter(choice, "\"chosen\": ").at(0));
  ASSERT_LT(chosen, merit.size());
  for (double m : merit) EXPECT_LE(m, merit[chosen]);
  // The design to build's own table at 10 deg carries the chosen G/T.
  const std::string design = json.substr(json.find("\"design\": "));
  EXPECT_NEAR(numbersAfter(design, "\"g_over_t_db\": ").at(0), merit[chosen],
              1e-9);
  const std::string& page = first[1];
  EXPECT_NE(page.find("Chosen by G/T at 10.0 deg"), std::string::npos);
  EXPECT_NE(page.find("(assumed)"), std::string::npos);
  EXPECT_NE(page.find("best G/T"), std::string::npos);
}

// With [compliance] require = true only designs that meet every envelope
// with a verdict may be chosen by G/T: against a mask 30 dB under the usual
// ones none does, and the best by gain is built.
TEST_F(StudySessionTest, SlowGOverTChoosesOnlyAmongThoseThatComply) {
  write("mask.txt", "1 -30\n180 -60\n");
  const std::string path =
      write("q.toml",
            "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
            "subreflector_diameter = 3\n"
            "effective_f_over_d = { from = 0.5, to = 0.8, step = 0.1 }\n"
            "frequency_ghz = 2\nanalysis = \"physical-optics-near-best\"\n"
            "choose = \"g-over-t\"\n[feed]\nbeamwidth = 60\nlevel = 10\n"
            "[compliance]\nrequire = true\nenvelope_file = \"mask.txt\"\n");
  runInto(parseStudyFile(read(path), path), dir_ / "out", 3);
  const std::string json = read(dir_ / "out" / "q.json");
  const std::string choice = json.substr(json.find("\"choice\": "));
  EXPECT_NE(choice.find("\"chosen\": null"), std::string::npos);
  EXPECT_NE(choice.find("\"complies\": false"), std::string::npos);
  EXPECT_EQ(choice.find("\"complies\": true"), std::string::npos);
  EXPECT_NE(read(dir_ / "out" / "q.html")
                .find("No design near the best meets every envelope"),
            std::string::npos);
}

// A sky file is an input: no output may replace it.
TEST_F(StudySessionTest, ASkyFileIsNeverAnOutput) {
  write("s.csv", "0 100\n90 10\n");
  write("s.toml", studyText("3", "0.6") + "[noise]\nsky_file = \"s.csv\"\n");
  const auto before = listing(dir_);
  std::string errors;
  EXPECT_EQ(run({(dir_ / "s.toml").string()}, &errors), 2);
  EXPECT_NE(errors.find("s.csv: refused: it is the sky file"),
            std::string::npos)
      << errors;
  EXPECT_EQ(read(dir_ / "s.csv"), "0 100\n90 10\n");
  EXPECT_EQ(listing(dir_), before);
}

// An envelope file is an input: no output may replace it.
TEST_F(StudySessionTest, AnEnvelopeFileIsNeverAnOutput) {
  write("m.csv", "1 30\n180 -10\n");
  write("m.toml",
        studyText("3", "0.6") + "[compliance]\nenvelope_file = \"m.csv\"\n");
  const auto before = listing(dir_);
  std::string errors;
  EXPECT_EQ(run({(dir_ / "m.toml").string()}, &errors), 2);
  EXPECT_NE(errors.find("m.csv: refused: it is the envelope file"),
            std::string::npos)
      << errors;
  EXPECT_EQ(read(dir_ / "m.csv"), "1 30\n180 -10\n");
  EXPECT_EQ(listing(dir_), before);
}

TEST_F(StudySessionTest, AnOutputThatIsAnInputIsRefused) {
  const std::string pattern = "0 0\n60 -10\n120 -40\n180 -70\n";
  struct Case {
    const char* name;
    const char* study;  // file name
    const char* input;  // the input that an output would replace
    const char* feed;
    const char* expected;
  };
  const Case cases[] = {
      {"pattern named as the CSV", "horn.toml", "horn.csv",
       "pattern = \"horn.csv\"", "horn.csv: refused: it is the pattern file"},
      {"study named as the CSV", "s.csv", "s.csv", nullptr,
       "s.csv: refused: it is the study file"},
      {"study named as the JSON", "s.json", "s.json", nullptr,
       "s.json: refused: it is the study file"},
      {"study named as the page", "s.html", "s.html", nullptr,
       "s.html: refused: it is the study file"},
      {"pattern linked under the CSV's name", "link.toml", "link.csv",
       "pattern = \"measured.csv\"",
       "link.csv: refused: it is the pattern file"},
      // Files the answers file will have the dialog write beside it.
      {"pattern named as the dialog's report", "s.toml", "s-best-report.txt",
       "pattern = \"s-best-report.txt\"",
       "s-best-report.txt: refused: it is the pattern file"},
      {"pattern named as the Ticra export", "s.toml", "s-best-sub-ticra.txt",
       "pattern = \"s-best-sub-ticra.txt\"\n[outputs]\nticra = true",
       "s-best-sub-ticra.txt: refused: it is the pattern file"},
      {"pattern named as the CHAMP export", "s.toml", "s-best-main-champ.txt",
       "pattern = \"s-best-main-champ.txt\"\n[outputs]\nchamp = true",
       "s-best-main-champ.txt: refused: it is the pattern file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string inputText;
    if (c.feed == nullptr) {
      inputText = studyText("3", "0.6");
      write(c.study, inputText);
    } else {
      write(c.study, studyText("3", "0.6", c.feed));
      inputText = pattern;
      if (std::string(c.feed).find("measured") != std::string::npos) {
        write("measured.csv", pattern);
        fs::create_hard_link(dir_ / "measured.csv", dir_ / c.input);
      } else {
        write(c.input, pattern);
      }
    }
    const auto before = listing(dir_);
    std::string errors;
    EXPECT_EQ(run({(dir_ / c.study).string()}, &errors), 2);
    EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::string("(") + (dir_ / "").string()),
              std::string::npos)
        << errors;
    EXPECT_EQ(read(dir_ / c.input), inputText);
    EXPECT_EQ(listing(dir_), before);
  }
}

// A cut file is an input like a pattern file: no output may replace it.
TEST_F(StudySessionTest, ACutFileNamedAsAnOutputIsRefused) {
  std::string cut;
  for (int phi : {0, 90}) {
    cut += "feed\n 0 90 3 " + std::to_string(phi) + " 3 1 2\n";
    cut += " 1 0 0 0\n 0.3 0.1 0 0\n 0.001 0 0 0\n";
  }
  write("horn.toml", studyText("3", "0.6", "cut_file = \"horn.csv\""));
  write("horn.csv", cut);
  const auto before = listing(dir_);
  std::string errors;
  EXPECT_EQ(run({(dir_ / "horn.toml").string()}, &errors), 2);
  EXPECT_NE(errors.find("horn.csv: refused: it is a cut file of the feed"),
            std::string::npos)
      << errors;
  EXPECT_EQ(read(dir_ / "horn.csv"), cut);
  EXPECT_EQ(listing(dir_), before);
}

// A band of one frequency writes, byte for byte, what the study of that
// frequency writes.
TEST_F(StudySessionTest, ABandOfOneFrequencyWritesTheOneFrequencysFiles) {
  std::string band = studyText("{ from = 2.5, to = 3.5, step = 0.25 }", "0.6");
  band.replace(band.find("frequency_ghz = 10"), 18, "frequencies_ghz = [10]");
  for (const char* folder : {"one", "band"})
    fs::create_directories(dir_ / folder);
  write("one/s.toml",
        studyText("{ from = 2.5, to = 3.5, step = 0.25 }", "0.6"));
  write("band/s.toml", band);
  ASSERT_EQ(run({(dir_ / "one/s.toml").string()}), 0);
  ASSERT_EQ(run({(dir_ / "band/s.toml").string()}), 0);
  for (const char* name : {"s.csv", "s.json", "s.html", "s-best.txt"}) {
    SCOPED_TRACE(name);
    std::string one = read(dir_ / "one" / name);
    std::string other = read(dir_ / "band" / name);
    ASSERT_FALSE(one.empty());
    // Only the study file's path differs.
    for (std::size_t at; (at = other.find("/band/")) != std::string::npos;)
      other.replace(at, 6, "/one/");
    EXPECT_EQ(one, other);
  }
}

// An earlier run's answers file goes when the study of that name has no
// best any more, but only while it is the file that run wrote: one edited
// since, or another file of that name, stays.
TEST_F(StudySessionTest, AnAnswersFileOfAnEarlierRunIsRemovedOnlyIfUnchanged) {
  const std::string best = studyText("3", "0.6");
  const std::string none = studyText("{ from = 21, to = 25, step = 1 }", "0.6");
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited since" : "unchanged");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string path = write("s.toml", best);
    ASSERT_EQ(run({path}), 0);
    ASSERT_TRUE(fs::exists(dir_ / "s-best.txt"));
    if (edited) write("s-best.txt", "my own answers\n");
    write("s.toml", none);
    std::ostringstream out, err;
    ASSERT_EQ(runStudy({path}, out, err), 0) << err.str();
    EXPECT_EQ(fs::exists(dir_ / "s-best.txt"), edited);
    EXPECT_EQ(out.str().find("removed " + (dir_ / "s-best.txt").string()) !=
                  std::string::npos,
              !edited)
        << out.str();
  }
  // A file that only has the name was never listed: it stays.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  write("t-best.txt", "not from a study\n");
  ASSERT_EQ(run({write("t.toml", none)}), 0);
  EXPECT_EQ(read(dir_ / "t-best.txt"), "not from a study\n");
  // Another study's files in the same folder are not this study's.
  ASSERT_EQ(run({write("a.toml", best)}), 0);
  ASSERT_EQ(run({write("b.toml", none)}), 0);
  EXPECT_TRUE(fs::exists(dir_ / "a-best.txt"));
}

// While one run holds its output folder, a second into the same folder is
// refused and writes nothing.
TEST_F(StudySessionTest, ASecondRunIntoAHeldFolderIsRefused) {
  const std::string path = write("s.toml", studyText("3", "0.6"));
  fs::create_directories(dir_ / "out");
  const int held = ::open((dir_ / "out").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::string errors;
  EXPECT_EQ(run({path, "-o", (dir_ / "out").string()}, &errors), 2);
  EXPECT_NE(errors.find("out: file already open"), std::string::npos) << errors;
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
  ::close(held);
  EXPECT_EQ(run({path, "-o", (dir_ / "out").string()}, &errors), 0) << errors;
}

// The longest keys and table headers a line can hold reach the parser and
// give an ordinary fault; longer ones and strings glued to a value are
// refused at their line before it (they overflowed its stack or reached an
// unreachable branch).
TEST_F(StudySessionTest, KeysAtTheLineBoundGiveOrdinaryFaults) {
  // Built by appending: a key, optionally in brackets, then "= 1" or the
  // line end.
  auto parts = [](int n, bool header = false) {
    std::string key = header ? "[a" : "a";
    for (int i = 1; i < n; ++i) key.append(".a");
    key.append(header ? "]\n" : " = 1\n");
    return key;
  };
  const struct {
    const char* name;
    std::string text;
    const char* expected;
  } cases[] = {
      {"a key of 2,046 parts", studyText("3", "0.6").append(parts(2046)),
       ":11: unknown key feed.a"},
      {"a header of 2,047 parts",
       studyText("3", "0.6").append(parts(2047, true)), ":11: "},
      {"a key of 200,000 parts", parts(200000),
       ":1: line longer than 4096 bytes"},
      {"a header of 200,000 parts", parts(200000, true),
       ":1: line longer than 4096 bytes"},
      {"a string after a number", "x = 1\"\xce\xb8\"\n",
       ":1: not TOML: a string directly after a value"},
      {"a string after a date", "a = 1\nx = 1979-05-27T07:32:00Z'\xce\xb8'\n",
       ":2: not TOML: a string directly after a value"},
      {"a string after a stray character", "x = 1&=\"\xce\xb8\"\n",
       ":1: not TOML: "},
      {"a string of bytes that are not UTF-8", "units = \"m\xff\"\n",
       ":1: not UTF-8"},
      {"a pattern name beyond ASCII",
       studyText("3", "0.6", "pattern = \"h\xc3\xb3rn.csv\""),
       "/h\xc3\xb3rn.csv: cannot read: file not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string errors;
    EXPECT_EQ(run({write("k.toml", c.text)}, &errors), 2);
    std::string expected = c.expected[0] == '/' ? "" : "k.toml";
    expected.append(c.expected);
    EXPECT_NE(errors.find(expected), std::string::npos)
        << errors.substr(0, 200);
  }
}

// A range longer than the cut chart has room for is sampled for drawing,
// so the page is about as large for 30,000 designs as for 3,000, while the
// CSV keeps a row for every design.
TEST_F(StudySessionTest, ALongRangeIsThinnedOnThePageNotInTheCsv) {
  std::vector<std::size_t> pageBytes;
  for (const auto& [step, designs] :
       {std::pair{"0.001", 3001}, std::pair{"0.0001", 30001}}) {
    SCOPED_TRACE(designs);
    const std::string path = write(
        "long.toml",
        studyText(std::string("{ from = 2, to = 5, step = ") + step + " }",
                  "0.6"));
    ASSERT_EQ(run({path}), 0);
    const std::string csv = read(dir_ / "long.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), designs + 1);
    pageBytes.push_back(read(dir_ / "long.html").size());
  }
  EXPECT_LT(pageBytes[1], pageBytes[0] * 11 / 10);
}

// The refined best's build tolerances and struts, at 2 GHz to keep it
// short; the same page on any number of workers, and nothing of either
// without their sections.
TEST_F(StudySessionTest, SlowPageShowsToleranceAndStrutsWhenAsked) {
  std::string text = studyText("{ from = 2, to = 4, step = 1 }", "0.6");
  text.replace(text.find("frequency_ghz = 10"), 18, "frequency_ghz = 2");
  const std::string plainPath = write("plain.toml", text);
  const std::string path =
      write("t.toml", text +
                          "[tolerance]\n[struts]\ncount = 4\nwidth = 0.1\n"
                          "foot_radius = 6\n");
  const StudyFile study = parseStudyFile(read(path), path);
  std::string first;
  for (int workers : {1, 3}) {
    const fs::path out = dir_ / std::to_string(workers);
    runInto(study, out, workers);
    const std::string page = read(out / "t.html");
    if (first.empty()) first = page;
    EXPECT_EQ(page, first);
  }
  for (const char* part :
       {"<h2>Build tolerances</h2>", "<td>feed lateral</td>",
        "<td>subreflector tilt</td>", "0.1 dB at", "<h2>Struts</h2>",
        "4 struts 0.1 m wide", "Gain loss against displacement",
        "Cuts with the struts"})
    EXPECT_NE(first.find(part), std::string::npos) << part;
  ASSERT_EQ(run({plainPath}), 0);
  const std::string plain = read(dir_ / "plain.html");
  EXPECT_EQ(plain.find("Build tolerances"), std::string::npos);
  EXPECT_EQ(plain.find("<h2>Struts"), std::string::npos);
}

// Standard error closes with the chosen design in one line, and says when
// the machining table's three decimals are coarser than 10 um in the
// study's unit (metres, inches and feet; not millimetres).
TEST_F(StudySessionTest, TheClosingLineNamesTheChosenDesign) {
  for (const char* units : {"m", "mm", "in"}) {
    SCOPED_TRACE(units);
    // The same antenna in each unit: D 20 m.
    const double scale = std::string(units) == "mm"   ? 1000
                         : std::string(units) == "in" ? 1 / 0.0254
                                                      : 1;
    std::ostringstream text;
    text << "units = \"" << units << "\"\nfocal_length = " << 8 * scale
         << "\ndiameter = " << 20 * scale
         << "\nsubreflector_diameter = { from = " << 2 * scale
         << ", to = " << 2.5 * scale << ", step = " << 0.25 * scale
         << " }\neffective_f_over_d = 0.9\nfrequency_ghz = 10\n"
            "[feed]\nbeamwidth = 60\nlevel = 10\n[outputs]\nmachining = true\n";
    const std::string path =
        write(std::string("c") + units + ".toml", text.str());
    std::string errors;
    ASSERT_EQ(run({path}, &errors), 0);
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const bool coarse = std::string(units) != "mm";
    ASSERT_EQ(lines.size(), coarse ? 2u : 1u) << errors;
    // The answers' Ds and f/D, as the line gives them to five digits.
    std::vector<std::string> answers;
    std::istringstream a(read(dir_ / (std::string("c") + units + "-best.txt")));
    for (std::string l; std::getline(a, l);) answers.push_back(l);
    ASSERT_GT(answers.size(), 5u);
    const double ds = std::stod(answers[3]);
    EXPECT_EQ(lines[0].rfind("ringfocus-study: chosen design Ds ", 0), 0u);
    EXPECT_NEAR(numberAfter(lines[0], "Ds "), ds, 0.5e-4 * ds);
    EXPECT_NE(lines[0].find(std::string(" ") + units + ", f/D "),
              std::string::npos);
    EXPECT_NE(lines[0].find("dBi (with the surface loss, by ray optics)"),
              std::string::npos);
    EXPECT_NE(lines[0].find(", no warning"), std::string::npos);
    const std::string page = read(dir_ / (std::string("c") + units + ".html"));
    if (coarse) {
      EXPECT_NE(lines[1].find("give units = \"mm\""), std::string::npos);
      EXPECT_NE(page.find("give units = &quot;mm&quot;"), std::string::npos);
    } else {
      EXPECT_EQ(page.find("units = &quot;mm&quot;"), std::string::npos);
    }
  }
}

// Every output names one design, whichever analysis chose it: the answers
// file's Ds and f/D, the JSON's chosen design, the page's table to build
// from, the DXF's feed point and the tolerance section's reference gain,
// each against the exact design of the answers' numbers to the digits it
// is printed with.
TEST_F(StudySessionTest, SlowEveryOutputIsTheChosenDesign) {
  const bool step = stepAvailable();
  for (const char* analysis :
       {"geometrical-optics", "physical-optics-near-best", "physical-optics"}) {
    SCOPED_TRACE(analysis);
    const std::string path =
        write("one.toml",
              "units = \"m\"\nfocal_length = 8\ndiameter = 20\n"
              "subreflector_diameter = { from = 1.5, to = 3, step = 0.5 }\n"
              "effective_f_over_d = { from = 0.8, to = 1.0, step = 0.1 }\n"
              "frequency_ghz = 1.5\nsurface_rms = 0.001\nanalysis = \"" +
                  std::string(analysis) +
                  "\"\n[feed]\nbeamwidth = 60\nlevel = 10\n[tolerance]\n"
                  "[struts]\ncount = 4\nwidth = 0.1\nfoot_radius = 6\n"
                  "[outputs]\ncad_tolerance = 0.05\ncad = " +
                  (step ? "true" : "false") + "\n");
    const StudyFile study = parseStudyFile(read(path), path);
    const fs::path out = dir_ / analysis;
    runInto(study, out, 4);
    std::vector<std::string> answers;
    {
      std::istringstream in(read(out / "one-best.txt"));
      for (std::string l; std::getline(in, l);) answers.push_back(l);
    }
    ASSERT_GT(answers.size(), 5u);
    const float ds = std::stof(answers[3]), fd = std::stof(answers[4]);
    const std::optional<ExactDesign> exact =
        solveExactDesign({8.0f, 20.0f, ds, feedHalfAngleOfFD(fd)});
    ASSERT_TRUE(exact);

    // The JSON: the chosen point as the answers give it, bit for bit (both
    // print the float's shortest decimal), and its feed height.
    const std::string json = read(out / "one.json");
    const std::size_t chosen = json.find("\"chosen_design\": {");
    ASSERT_NE(chosen, std::string::npos);
    EXPECT_NE(
        json.find("\"analysis\": \"" + std::string(analysis) + "\"", chosen),
        std::string::npos);
    EXPECT_EQ(static_cast<float>(
                  numberAfter(json, "\"subreflector_diameter\": ", chosen)),
              ds);
    EXPECT_EQ(static_cast<float>(
                  numberAfter(json, "\"effective_f_over_d\": ", chosen)),
              fd);
    const double jsonFeed = numberAfter(json, "\"feed\": [0, ", chosen);
    EXPECT_NEAR(jsonFeed, exact->feedHeight, 1e-6 * exact->feedHeight);

    // The page's table to build from, to its five decimals.
    const std::string page = read(out / "one.html");
    EXPECT_NEAR(numberAfter(page, "Feed phase centre, height (m)</td><td>"),
                exact->feedHeight, 0.5e-5 + 1e-9);
    EXPECT_NEAR(numberAfter(page, "Main vertex to feed</td><td>"),
                exact->feedHeight, 0.5e-5 + 1e-9);
    EXPECT_NEAR(numberAfter(page, "Axis offset d</td><td>"), exact->axisOffset,
                0.5e-5 + 1e-9);

    // The DXF's feed point, in full; the STL at the chordal tolerance asked.
    if (step) {
      EXPECT_NE(read(out / "one-best-main.stl")
                    .substr(0, 80)
                    .find("chordal tolerance 0.05"),
                std::string::npos);
      const std::string dxf = read(out / "one-best.dxf");
      const std::size_t feed = dxf.find("POINT\r\n8\r\nFEED\r\n");
      ASSERT_NE(feed, std::string::npos);
      EXPECT_NEAR(numberAfter(dxf, "\r\n20\r\n", feed), exact->feedHeight,
                  1e-12 * exact->feedHeight);
    }

    // The tolerance and strut sections' reference: the same antenna as
    // built, its directivity at boresight by the 3-D trace, to the three
    // decimals printed.
    const DesignEvaluator evaluator(study);
    SolvedGeometry solved;
    const DesignResult rays = evaluator.evaluate({8.0f, ds, fd}, solved);
    // The antenna of the answers' exact design, lit by the study's feed.
    const double directivity = gainDb(farField(
        illuminateAperture(evaluator.antenna(*exact, solved.feedHalfAngle), {},
                           {}, 4),
        0, 0));
    const std::size_t tolerance = page.find("<h2>Build tolerances</h2>");
    ASSERT_NE(tolerance, std::string::npos);
    const std::size_t colon =
        page.find("3-D ray trace of the antenna: ", tolerance);
    EXPECT_NEAR(numberAfter(page, "3-D ray trace of the antenna: ", tolerance),
                directivity, 0.5e-3 + 1e-9);
    EXPECT_NE(colon, std::string::npos);
    // Its gain adds the same surface loss as the budget's.
    EXPECT_NEAR(numberAfter(page, "dBi directivity, ", tolerance),
                directivity + rays.ruzeDb, 0.5e-3 + 1e-9);
    EXPECT_NEAR(numberAfter(json, "\"reference_directivity_dbi\": ", chosen),
                directivity, 1e-9 * std::fabs(directivity));
    EXPECT_NEAR(numberAfter(json, "\"clear_directivity_dbi\": ", chosen),
                directivity, 1e-9 * std::fabs(directivity));
    EXPECT_NE(read(out / "one-tolerance.csv").find("feed lateral,0.1,"),
              std::string::npos);
  }
}

// The rows and steps asked of [tolerance], in their order, and the cells
// of sizes that no two steps bracket: on a 2.4 m antenna at 12 GHz the
// subreflector tilt of its smallest usual step already loses more than
// 0.1 dB, and a feed tilted by steps of 0.05 wavelength at the rim or less
// loses less.
TEST_F(StudySessionTest, SlowToleranceTableTakesItsStepsAndKinds) {
  const std::string dish =
      "units = \"m\"\nfocal_length = 0.9\ndiameter = 2.4\n"
      "subreflector_diameter = 0.28\neffective_f_over_d = 0.96\n"
      "frequency_ghz = 12.0\n[feed]\nbeamwidth = 60.0\nlevel = 12.0\n";
  struct Case {
    const char* table;
    std::vector<std::string> parts;  // in the page's order
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"[tolerance]\n",
       {"<th>0.1 &#955;</th><th>0.25 &#955;</th><th>0.5 &#955;</th>"
        "<th>1 &#955;</th><th>0.1 dB at</th>",
        "<td>feed lateral</td>", "<td>feed tilt</td>",
        "<td>subreflector tilt</td>", "<td>below 0.1 &#955;</td>"},
       {"beyond"}},
      {"[tolerance]\nsteps = [0.02, 0.05]\n"
       "kinds = [\"subreflector tilt\", \"feed tilt\"]\n",
       {"<th>0.02 &#955;</th><th>0.05 &#955;</th><th>0.1 dB at</th>",
        "<td>subreflector tilt</td>", "<td>feed tilt</td>",
        "<td>beyond 0.05 &#955;</td></tr>\n</table>"},
       {"feed lateral", "below"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string name = "dish" + std::to_string(n++);
    ASSERT_EQ(run({write(name + ".toml", dish + c.table)}), 0);
    const std::string page = read(dir_ / (name + ".html"));
    std::size_t at = 0;
    for (const std::string& part : c.parts) {
      at = page.find(part, at);
      ASSERT_NE(at, std::string::npos) << part;
    }
    const std::size_t from = page.find("<h2>Build tolerances</h2>");
    const std::string table =
        page.substr(from, page.find("</table>", from) - from);
    for (const std::string& part : c.absent)
      EXPECT_EQ(table.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace ringfocus::study
