// libFuzzer target: the bytes are a study file and, after a line "%%", the
// feed pattern file "horn.csv" beside it (which a study may also name as
// its envelope file or its sky file, or as a cut file of its feed). Each
// must be taken or refused with a StudyError naming its file; a pattern
// table taken must rise from 0 to at most 180 degrees; the study, reading
// the pattern file line by line, must take or refuse it as its text is taken
// or refused (the same fault on the same line, the same rows); a study taken
// must have 1 to 1,000,000 designs; the sky and the ground of a study's
// [noise] give an isotropic pattern a finite temperature within theirs at
// every elevation it names.
// A small study runs whole in memory (grid, refinement, CSV, JSON, page and
// answers file) and its refined best must be no worse than its grid best,
// its answers must name exactly the files [outputs] asks for; a larger one
// has its first and last designs evaluated. Struts taken must be 0 to 64,
// of a positive finite width and foot radius when there are any; a study by
// physical optics must have a finite, positive estimate of its work. Anything
// else aborts, and so does a sanitizer report.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/feed/cut_feed_file.h"
#include "design/feed/pattern_file.h"
#include "design/noise/antenna_temperature.h"
#include "design/noise/sky_file.h"
#include "study/best_answers.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/noise_pass.h"
#include "study/physical_optics_pass.h"
#include "study/refinement.h"
#include "study/study_error.h"
#include "study/study_file.h"
#include "study/study_grid.h"
#include "study/study_json.h"
#include "study/study_page.h"

namespace {

using namespace ringfocus;
using namespace ringfocus::study;

// Studies of at most this many designs run whole: a design costs some
// 1 ms under the sanitizers, and the refinement a hundred more.
constexpr std::int64_t kWholeStudyDesigns = 12;
constexpr std::string_view kPatternMark = "\n%%\n";

[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// The folder the study file "fuzz.toml" notionally stands in, holding
// the input's pattern file as "horn.csv".
const std::string& folder() {
  static const std::string dir = [] {
    char name[] = "/tmp/ringfocus-study-fuzz-XXXXXX";
    if (::mkdtemp(name) == nullptr) fault("no temporary folder");
    return std::string(name);
  }();
  return dir;
}

// A refusal names the study or the pattern file, a line from 0 (none) and
// what is wrong.
void checkRefusal(const StudyError& e) {
  if (e.file().empty() || e.message().empty() || e.line() < 0) {
    fault("a refusal without its file, line or reason: " + e.text());
  }
}

void checkTable(const FeedTable& t) {
  if (t.givenRows() < 2 || t.givenRows() > kMaxPatternRows ||
      t.size() < t.givenRows()) {
    fault("a pattern table of a wrong size");
  }
  if (t.amplitude(0) > 1) fault("a pattern amplitude above its peak");
  for (float theta : {0.0f, 0.5f, 1.5f, 3.0f}) {
    if (!std::isfinite(t.amplitude(theta)) ||
        !std::isfinite(t.planeAmplitude(1, theta))) {
      fault("a pattern amplitude not finite");
    }
  }
}

// The answers name, each on a line of its own, the report and every export
// [outputs] asks for, and no other.
void checkAnswerFiles(const StudyFile& study, const std::string& answers) {
  auto named = [&](const std::string& file) {
    return ("\n" + answers).find("\n" + file + "\n") != std::string::npos;
  };
  const std::vector<std::string> files =
      answersFileNames(study, "fuzz-best-report.txt");
  const std::size_t asked =
      1 + 2 * (study.outputs.ticra ? 1 : 0) + 2 * (study.outputs.champ ? 1 : 0);
  if (files.size() != asked) fault("answers files other than those asked");
  for (const std::string& file : files) {
    if (!named(file)) fault("an answers file that does not name " + file);
  }
  for (const char* other :
       {"fuzz-best-sub-ticra.txt", "fuzz-best-sub-champ.txt",
        "fuzz-best-main-ticra.txt", "fuzz-best-main-champ.txt"}) {
    if (named(other) &&
        std::find(files.begin(), files.end(), other) == files.end())
      fault(std::string("an answers file naming ") + other + " unasked");
  }
}

// What the study's build keys and its analysis give, checked without the
// perturbed antenna or physical optics, whose seconds a design would make
// the fuzzing crawl (the module's fuzzing calls those).
void checkBuildKeys(const StudyFile& study) {
  if (study.struts) {
    // 0 is none, whose width and foot only may not be negative.
    const StrutSpec& s = *study.struts;
    const bool some = s.count > 0;
    if (s.count < 0 || s.count > kMaxStruts || !std::isfinite(s.width) ||
        !std::isfinite(s.footRadius) || (some && !(s.width > 0)) ||
        (some && !(s.footRadius > 0)) || s.width < 0 || s.footRadius < 0) {
      fault("struts taken outside their ranges");
    }
  }
  if (usesPhysicalOptics(study.analysis)) {
    const DesignEvaluator evaluator(study);
    const double work = physicalOpticsPassWork(study, evaluator.wavelength());
    if (!(work > 0) || !std::isfinite(work))
      fault("a physical-optics study without a finite estimate of its work");
  }
}

// An envelope file taken (the same "horn.csv" may be named as one): two
// rows or more, angles rising within (0, 180], limits within +-1000 dBi.
void checkEnvelope(const Envelope& e) {
  if (e.rows.size() < 2 || e.rows.size() > kMaxEnvelopeRows)
    fault("an envelope of a wrong size");
  double previous = 0;
  for (const EnvelopeRow& row : e.rows) {
    if (!(row.angleDeg > previous) || row.angleDeg > 180 ||
        !(std::abs(row.limitDbi) <= 1000))
      fault("an envelope row outside its rules");
    previous = row.angleDeg;
  }
}

// What [noise] asks of the sky and the ground, on an isotropic pattern:
// a temperature between the coldest and the warmest the world holds.
void checkNoise(const StudyFile& study) {
  if (!study.noise && study.choose != "g-over-t") return;
  const NoiseSettings s = noiseSettings(study);
  const PowerCuts isotropic{{0, 60, 120, 180}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  double warmest = s.world.groundK;
  for (double sine : {1e-6, 0.01, 0.3, 1.0})
    warmest = std::max(warmest, s.world.sky.brightness(sine));
  for (double e : s.elevations) {
    const double t =
        antennaTemperature(isotropic, {}, e, s.ePlane, s.world).kelvin;
    if (!(t >= 0 && t <= warmest * (1 + 1e-9)))
      fault("an antenna temperature outside its world's");
  }
}

void runWhole(const StudyFile& given) {
  // The page without its tolerance and strut sections (see above); the
  // chosen design's CAD files are Open CASCADE's work, not the study's.
  StudyFile study = given;
  study.tolerance.reset();
  study.struts.reset();
  study.outputs.cad = false;
  const DesignEvaluator evaluator(study);
  const StudyGrid grid(study);
  std::string csv = csvHeader();
  std::string json = jsonHead(study, evaluator.feed().dialogExpressible());
  const GridOutcome outcome =
      runGrid(evaluator, grid, 1,
              [&](std::int64_t index, const DesignResult& r) {
                appendCsvRow(csv, r);
                appendJsonDesign(json, index, r);
              },
              {});
  std::optional<Refinement> refinement;
  if (outcome.best) {
    refinement = refineBest(evaluator, grid, *outcome.best, outcome.bestIndex);
    if (refinement->best.totalDb < outcome.best->totalDb) {
      fault("the refined best is worse than the grid best");
    }
    const std::string answers =
        bestAnswers(study, evaluator.feed(), refinement->best,
                    "fuzz-best-report.txt", evaluator.wavelength());
    if (answers.size() < 4 || answers.substr(answers.size() - 4) != "0\n0\n") {
      fault("an answers file that does not end the dialog");
    }
    checkAnswerFiles(study, answers);
  }
  const RankedGrid ranked = rankGrid(outcome, refinement, nullptr);
  std::optional<ChosenDesign> chosen;
  if (refinement) {
    chosen = computeChosenDesign(evaluator, refinement->best.point,
                                 "the refined best", nullptr, {});
  }
  json +=
      jsonTail({evaluator, grid, outcome, refinement ? &*refinement : nullptr,
                ranked, chosen ? &*chosen : nullptr});
  const PageInput page{study,
                       evaluator,
                       grid,
                       outcome,
                       refinement ? &*refinement : nullptr,
                       "fuzz",
                       nullptr,
                       &ranked,
                       chosen ? &*chosen : nullptr};
  if (studyPage(page).empty()) fault("an empty page");
}

void runStudy(const StudyFile& study) {
  const std::int64_t designs = study.designCount();
  if (designs < 1 || designs > kMaxStudyDesigns) {
    fault("a study taken with " + std::to_string(designs) + " designs");
  }
  checkBuildKeys(study);
  if (designs <= kWholeStudyDesigns) {
    runWhole(study);
    return;
  }
  const DesignEvaluator evaluator(study);
  const StudyGrid grid(study);
  ringfocus::SolvedGeometry state;
  evaluator.evaluate(grid.point(0), state);
  evaluator.evaluate(grid.point(grid.size() - 1), state);
}

// The line reader drops one CR before each LF and the parser another, so a
// line ending in two CRs reads otherwise from the file than from its text.
bool hasDoubleCarriageReturn(std::string_view text) {
  for (std::size_t at = text.find("\r\r"); at != std::string_view::npos;
       at = text.find("\r\r", at + 1)) {
    if (at + 2 == text.size() || text[at + 2] == '\n') return true;
  }
  return false;
}

// The pattern file as the study read it (`taken`, or the refusal `refused`)
// against its text `read`.
void checkSameReading(const std::variant<FeedPattern, PatternFileFault>& read,
                      const FeedTable* taken, const StudyError* refused) {
  const auto* textFault = std::get_if<PatternFileFault>(&read);
  if (taken != nullptr) {
    if (textFault != nullptr)
      fault("a pattern file taken whose text is refused");
    const FeedTable& t = *std::get<FeedPattern>(read).table();
    if (t.givenRows() != taken->givenRows() || t.planes() != taken->planes())
      fault("a pattern file read with other rows than its text");
    for (float theta : {0.0f, 0.3f, 0.9f, 2.0f}) {
      if (t.amplitude(theta) != taken->amplitude(theta))
        fault("a pattern file read with other levels than its text");
    }
  } else if (textFault == nullptr) {
    fault("a pattern file refused whose text is taken: " + refused->text());
  } else if (textFault->line != refused->line() ||
             textFault->what != refused->message()) {
    fault("a pattern fault placed otherwise than in the text: " +
          refused->text());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A pattern file named "/dev/stdin" must not wait for a terminal.
  if (std::freopen("/dev/null", "r", stdin) == nullptr) fault("no /dev/null");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t mark = input.find(kPatternMark);
  const std::string_view studyText = input.substr(0, mark);
  const std::string patternPath = folder() + "/horn.csv";
  std::optional<std::variant<FeedPattern, PatternFileFault>> read;
  // The same file read as an envelope file, which a study may name it,
  // and as a sky file.
  std::optional<std::variant<Envelope, PatternFileFault>> envelope;
  std::optional<std::variant<Sky, SkyFileFault>> sky;
  // And as a cut file of the feed.
  std::optional<std::variant<FeedCuts, CutFileFault>> cut;
  if (mark == std::string_view::npos) {
    std::remove(patternPath.c_str());
  } else {
    const std::string_view pattern = input.substr(mark + kPatternMark.size());
    std::ofstream(patternPath, std::ios::binary)
        .write(pattern.data(), static_cast<std::streamsize>(pattern.size()));
    read = readPatternFile(pattern);
    envelope = readEnvelopeFile(pattern, "horn.csv");
    sky = readSkyFile(pattern);
    cut = readCutFile(pattern);
    if (const auto* feed = std::get_if<FeedPattern>(&*read)) {
      checkTable(*feed->table());
    } else if (std::get<PatternFileFault>(*read).what.empty()) {
      fault("a pattern refusal without its reason");
    }
    if (hasDoubleCarriageReturn(pattern)) {
      read.reset();
      envelope.reset();
      sky.reset();
      cut.reset();
    }
  }
  const std::string studyPath = folder() + "/fuzz.toml";
  try {
    const StudyFile study = parseStudyFile(studyText, studyPath);
    if (read && study.patternPath == "horn.csv")
      checkSameReading(*read, study.feed.table(), nullptr);
    if (study.compliance && study.compliance->table) {
      checkEnvelope(*study.compliance->table);
      const auto* text = envelope ? std::get_if<Envelope>(&*envelope) : nullptr;
      if (envelope && study.compliance->envelopePath == "horn.csv" &&
          (text == nullptr ||
           text->rows.size() != study.compliance->table->rows.size()))
        fault("an envelope file read otherwise than its text");
    }
    if (study.noise && study.noise->skyPath == "horn.csv" && sky &&
        std::holds_alternative<SkyFileFault>(*sky))
      fault("a sky file taken whose text is refused");
    checkNoise(study);
    runStudy(study);
  } catch (const StudyError& e) {
    checkRefusal(e);
    // Faults of the file itself (line 0: absent, unreadable) have no text.
    const auto* envelopeFault =
        envelope ? std::get_if<PatternFileFault>(&*envelope) : nullptr;
    const bool asEnvelope = envelopeFault != nullptr &&
                            envelopeFault->line == e.line() &&
                            envelopeFault->what == e.message();
    const auto* skyFault = sky ? std::get_if<SkyFileFault>(&*sky) : nullptr;
    const bool asSky = skyFault != nullptr && skyFault->line == e.line() &&
                       skyFault->what == e.message();
    const auto* cutFault = cut ? std::get_if<CutFileFault>(&*cut) : nullptr;
    const bool asCut = cutFault != nullptr && cutFault->line == e.line() &&
                       cutFault->what == e.message();
    if (read && e.file() == patternPath && e.line() > 0 && !asEnvelope &&
        !asSky && !asCut)
      checkSameReading(*read, nullptr, &e);
  }
  return 0;
}
