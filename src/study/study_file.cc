/*
 * Turns the text of a study into a StudyFile that has passed its check, or throws a StudyError
 * with the file and line at fault. parseStudyFile screens the text, parses it as TOML, and hands
 * the nodes to a Reader, which converts them and remembers the lines of their keys. checkStudy
 * then judges the values together, and its fault is traced back to a line through the Reader. The
 * sky, pattern, cut and envelope files that a study names are read after that check, so a fault in
 * the study itself is reported before one in those files.
 */
#include "study/study_file.h"

// The TOML parser asserts conditions that some malformed files break (a
// table header such as "[~a]") and refuses those files a step later; with
// its assertions off in every build, such a file is refused, not aborted on.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "design/feed/cut_feed_file.h"
#include "design/feed/pattern_file.h"
#include "design/input_rules.h"
#include "design/noise/sky_file.h"
#include "design/pattern/pattern_rows.h"
#include "design/physical_optics/physical_optics.h"
#include "design/table_range.h"
#include "design/units.h"
#include "io/disk_files.h"
#include "io/fatal.h"
#include "study/number_text.h"
#include "study/study_error.h"
#include "study/toml_text_check.h"

namespace ringfocus::study {
namespace {

namespace fs = std::filesystem;

// The amplitude of a feed known by its field, at the frequency.
FeedPattern amplitudeOf(const FeedSpectrum& spectrum, double frequencyGHz,
                        const std::string& path) {
  // Takes the cuts of the one frequency nearest to `frequencyGHz`; nothing is interpolated between
  // frequencies.
  auto table =
      amplitudePattern(spectrum.cuts[nearestFrequency(spectrum, frequencyGHz)]);
  if (const auto* refusal = std::get_if<FeedTableRefusal>(&table))
    throw StudyError(path, 0, "the feed's field: " + refusal->what);
  return std::get<FeedPattern>(std::move(table));
}

// Each line of the file `path`, of at most `maxBytes`, without its line
// end, to `take`; or StudyError naming the file.
template <class Take>
void forEachLine(const std::string& path, std::size_t maxBytes, Take&& take) {
  // Through the file system's bounded reader, so a FIFO, a device or a
  // file that never ends cannot hold the study. A FIFO or a device is
  // refused before it is opened: opening one may wait for a writer, and
  // reading it may never end.
  std::error_code error;
  // The error code keeps status() from throwing. When it fails, or when nothing exists at the
  // path, both tests below are passed over and the reader's own fault is reported instead. Links
  // are followed, so a link to a folder is refused as a folder.
  const fs::file_status status = fs::status(path, error);
  if (!error && fs::is_directory(status))
    throw StudyError(path, 0, "cannot read: is a folder");
  if (!error && fs::exists(status) && !fs::is_regular_file(status))
    throw StudyError(path, 0, "cannot read: not a regular file");
  DiskFileSystem files;
  files.setReadLimits({maxBytes, maxBytes});
  std::string line;
  try {
    // Lines reach `take` while the file is still being read, so on a fault near the end the
    // earlier ones have been taken already. The callers collect into a local parser or string,
    // which the exception discards.
    const std::unique_ptr<LineReader> reader = files.read(path);
    while (reader->next(line)) take(line);
  } catch (const FatalFault& fault) {
    // The fault is recognised by its words, so they must stay the same as those the disk reader
    // uses; otherwise the message loses the limit. The shift turns bytes into KiB, rounding down:
    // 1048576 becomes 1024.
    if (fault.fault() == "file too large") {
      throw StudyError(path, 0,
                       "cannot read: larger than " +
                           std::to_string(maxBytes >> 10) + " KiB");
    }
    throw StudyError(path, 0, "cannot read: " + fault.fault());
  }
}

// Converts TOML nodes into the parts of a StudyFile for one parse. Wrong types and unknown keys
// are refused on the spot, while most ranges and combinations are left to checkStudy. Since that
// check knows keys and not nodes, lines_ holds the line of each key that was passed to place().
class Reader {
 public:
  Reader(const std::string& path) : path_(path) {}

  // Never returns, which is why callers use a pointer or optional straight after the test that
  // leads here. The line is that of the node, so for a key's value it is where the value begins.
  [[noreturn]] void fail(const toml::node& node, const std::string& what) {
    throw StudyError(path_, static_cast<long>(node.source().begin.line), what);
  }
  [[noreturn]] void fail(long line, const std::string& what) {
    throw StudyError(path_, line, what);
  }

  // Every key of `table` must be one of `known`.
  void onlyKnown(const toml::table& table,
                 std::initializer_list<std::string_view> known,
                 const std::string& where) {
    // Refusing an unknown key catches a misspelt optional one, which would otherwise leave its
    // default in force without a word. The line is taken from the key and not from its value, as
    // the key is what is wrong.
    for (auto&& [key, node] : table) {
      bool found = false;
      for (std::string_view k : known) found = found || key.str() == k;
      if (!found) {
        throw StudyError(path_, static_cast<long>(key.source().begin.line),
                         "unknown key " + where + std::string(key.str()));
      }
    }
  }

  // A number (an integer or a float) that is finite in single precision.
  float number(const toml::node& node, const std::string& name) {
    double value = 0;
    if (const auto* i = node.as_integer()) {
      value = static_cast<double>(i->get());
    } else if (const auto* f = node.as_floating_point()) {
      value = f->get();
    } else {
      fail(node, name + " must be a number");
    }
    // Both widths are tested because TOML has inf and nan, and because a finite double can be too
    // large for a float: 1e39 passes the first test and is refused by the second.
    const float single = static_cast<float>(value);
    if (!std::isfinite(value) || !std::isfinite(single)) {
      fail(node, name + " must be a finite number");
    }
    return single;
  }

  // Keeps the line of a key, for the check's faults.
  void place(const toml::node& node, const std::string& name) {
    // The name must be spelt exactly as checkStudy spells the key of its fault, for instance
    // "feed.beamwidth"; otherwise lineOf finds nothing and the fault is printed without a line.
    lines_[name] = static_cast<long>(node.source().begin.line);
  }
  // A number kept with the line of its key.
  float keyed(const toml::node& node, const std::string& name) {
    // The line is noted before the conversion, and a number of the wrong type still fails with its
    // own node's line.
    place(node, name);
    return number(node, name);
  }

  // A number, or, when `rangeAllowed`, a range or a list of values (the
  // check judges their order).
  StudyAxis axis(const toml::node& node, const std::string& name,
                 bool rangeAllowed) {
    // The axis carries its own line instead of an entry in lines_, and lineOf reads it from there.
    // For a list or range over several lines it is the line where the value opens.
    const long line = static_cast<long>(node.source().begin.line);
    const toml::table* range = node.as_table();
    const toml::array* list = node.as_array();
    if ((range == nullptr && list == nullptr) || !rangeAllowed) {
      if (range != nullptr || list != nullptr)
        fail(node, name + " must be a number");
      return StudyAxis::number(number(node, name), line);
    }
    if (list != nullptr) {
      // The length is tested before the values are converted or room is reserved, so an overlong
      // list costs nothing more than the parse.
      if (list->size() > static_cast<std::size_t>(kMaxStudyDesigns)) {
        fail(node,
             name + " has " + std::string(beyondStudyDesigns()) + " values");
      }
      std::vector<float> values;
      values.reserve(list->size());
      for (const toml::node& value : *list)
        values.push_back(number(value, name + " values"));
      return StudyAxis::list(std::move(values), line);
    }
    onlyKnown(*range, {"from", "to", "step"}, name + ".");
    // With unknown keys already refused, this leaves exactly from, to and step, and the three
    // dereferences below rely on it. Whether the step fits the two ends is not judged here.
    for (const char* key : {"from", "to", "step"}) {
      if (!range->contains(key)) fail(node, name + " needs " + key);
    }
    const float from = number(*range->get("from"), name + ".from");
    const float to = number(*range->get("to"), name + ".to");
    const float step = number(*range->get("step"), name + ".step");
    return StudyAxis::range(from, to, step, line);
  }

  // Finds the line for a fault of checkStudy: first among the three axes, then among the placed
  // keys. The third axis is known by either of two keys, so the comparison needs fdIsAngle as the
  // study set it. A key found in neither gives 0, which StudyError prints as a fault without a
  // line.
  long lineOf(const StudyDefinition& study, const std::string& key) const {
    for (int k = 0; k < kAxisKinds; ++k) {
      if (key == axisKey(static_cast<AxisKind>(k), study.fdIsAngle))
        return study.axes[k].line;
    }
    const auto found = lines_.find(key);
    return found == lines_.end() ? 0 : found->second;
  }

  // A missing key has no line of its own, so the caller passes that of the table around it, or 1
  // for the top level. The result refers into `table` and lives no longer than it does.
  const toml::node& required(const toml::table& table, const char* key,
                             long line, const std::string& where) {
    const toml::node* node = table.get(key);
    if (node == nullptr) fail(line, "missing key " + where + key);
    return *node;
  }

  // [tolerance]: its steps and kinds, each an array when given; the steps
  // are checked with the rest of the study, a kind's name here.
  ToleranceRequest tolerance(const toml::table& table) {
    ToleranceRequest request;
    if (const toml::node* node = table.get("steps")) {
      place(*node, "tolerance.steps");
      const toml::array* steps = node->as_array();
      if (steps == nullptr) fail(*node, "tolerance.steps must be an array");
      // The given steps replace the defaults and do not add to them; without the key the defaults
      // of ToleranceRequest stand. The loop stops once it holds one step more than
      // kMostToleranceSteps, which is enough for the check to see that there are too many.
      request.steps.clear();
      for (const toml::node& step : *steps) {
        // At most a few: the rest is refused by the check.
        if (request.steps.size() > kMostToleranceSteps) break;
        // As written: 0.1 is the default's 0.1, not 0.10000000149.
        request.steps.push_back(
            shortestDouble(number(step, "tolerance.steps")));
      }
    }
    if (const toml::node* node = table.get("kinds")) {
      place(*node, "tolerance.kinds");
      const toml::array* kinds = node->as_array();
      if (kinds == nullptr) fail(*node, "tolerance.kinds must be an array");
      std::vector<std::string> names;
      for (const toml::node& kind : *kinds) {
        const auto* name = kind.as_string();
        // An entry that is not a string is passed on as an empty name, so toleranceKindsFault
        // judges it together with the others.
        names.push_back(name == nullptr ? std::string() : name->get());
        // Tested after the push, so the list can grow to one more than the number of kinds and no
        // further.
        if (names.size() > kToleranceKinds.size()) break;
      }
      if (const auto why = toleranceKindsFault(names, kToleranceKindNames))
        fail(*node, "tolerance.kinds " + *why);
      // The names have passed toleranceKindsFault by now, and the dereference of
      // toleranceKindNamed depends on that: a name it accepts must also be one that can be looked
      // up.
      request.kinds.clear();
      for (const std::string& name : names)
        request.kinds.push_back(*toleranceKindNamed(name));
    }
    return request;
  }

  // [noise]: its numbers are checked with the rest of the study, its sky
  // file read after.
  NoiseSpec noise(const toml::node& node) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "noise must be a table");
    onlyKnown(*table,
              {"elevations", "zenith_sky_k", "ground_k", "lna_k",
               "feed_loss_db", "e_plane", "sky_file"},
              "noise.");
    // The table's own line is kept beside those of its keys, so a fault named just "noise" can be
    // placed too.
    place(node, "noise");
    NoiseSpec n;
    if (const toml::node* e = table->get("elevations")) {
      place(*e, "noise.elevations");
      const toml::array* list = e->as_array();
      if (list == nullptr)
        fail(*e, "noise.elevations must be a list of degrees");
      // A given list replaces the default elevations; an absent key leaves them as NoiseSpec sets
      // them.
      n.elevations.clear();
      for (const toml::node& item : *list) {
        // One beyond the most is enough for the check to refuse.
        if (n.elevations.size() > kMostElevations) break;
        n.elevations.push_back(number(item, "noise.elevations"));
      }
    }
    if (const toml::node* z = table->get("zenith_sky_k"))
      n.zenithSkyK = keyed(*z, "noise.zenith_sky_k");
    if (const toml::node* g = table->get("ground_k"))
      n.groundK = keyed(*g, "noise.ground_k");
    if (const toml::node* l = table->get("lna_k"))
      n.lnaK = keyed(*l, "noise.lna_k");
    if (const toml::node* l = table->get("feed_loss_db"))
      n.feedLossDb = keyed(*l, "noise.feed_loss_db");
    if (const toml::node* e = table->get("e_plane")) {
      place(*e, "noise.e_plane");
      const auto* name = e->as_string();
      // A value of another type becomes an empty string here, and the decision is left to the
      // check, which can point at the line placed above.
      n.ePlane = name == nullptr ? std::string() : name->get();
    }
    if (const toml::node* file = table->get("sky_file")) {
      place(*file, "noise.sky_file");
      const auto* name = file->as_string();
      if (name == nullptr || name->get().empty())
        fail(*file, "noise.sky_file must be a file name");
      // The name is stored as written. parseStudyFile opens the file after the check, through
      // sky().
      n.skyPath = name->get();
    }
    return n;
  }

  // The sky file `name`, relative to the study.
  Sky sky(const std::string& name) const {
    // The name is taken relative to the study's folder, not to the working directory: with the
    // study at a/s.toml, "sky.txt" means a/sky.txt. An absolute name replaces the folder
    // altogether.
    const fs::path file = fs::path(path_).parent_path() / fs::path(name);
    SkyFileParser parser;
    forEachLine(file.string(), kMaxSkyFileBytes,
                [&](const std::string& line) { parser.line(line); });
    auto read = parser.result();
    // The fault names the sky file and a line in it, not the line of the study that mentions the
    // file.
    if (const auto* fault = std::get_if<SkyFileFault>(&read))
      throw StudyError(file.string(), fault->line, fault->what);
    return std::get<Sky>(std::move(read));
  }

  // [struts]: its numbers are checked with the rest of the study.
  StrutSpec struts(const toml::node& node) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "struts must be a table");
    onlyKnown(*table, {"count", "width", "foot_radius"}, "struts.");
    const long line = static_cast<long>(node.source().begin.line);
    StrutSpec s;
    const toml::node& count = required(*table, "count", line, "struts.");
    place(count, "struts.count");
    const auto* whole = count.as_integer();
    // The count must be written as an integer, so 3.0 is refused. Its range is tested while it is
    // still 64 bits wide, since the narrowing below could turn a huge count into a small one. Zero
    // is accepted, and parseStudyFile later drops such struts; width and foot_radius are required
    // even then.
    if (whole == nullptr || whole->get() < 0 || whole->get() > kMaxStruts)
      fail(count, std::string("struts.count ") + strutCountFault());
    s.count = static_cast<std::int32_t>(whole->get());
    s.width = keyed(required(*table, "width", line, "struts."), "struts.width");
    s.footRadius = keyed(required(*table, "foot_radius", line, "struts."),
                         "struts.foot_radius");
    return s;
  }

  OutputsSpec outputs(const toml::node& node) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "outputs must be a table");
    onlyKnown(*table, {"machining", "ticra", "champ", "cad", "cad_tolerance"},
              "outputs.");
    OutputsSpec spec;
    // An absent key returns early and leaves the default of OutputsSpec. A number or string in
    // place of true or false is refused and not converted.
    auto flag = [&](const char* key, bool& to) {
      const toml::node* value = table->get(key);
      if (value == nullptr) return;
      const auto* b = value->as_boolean();
      if (b == nullptr) {
        fail(*value, std::string("outputs.") + key + " must be true or false");
      }
      to = b->get();
    };
    flag("machining", spec.machining);
    flag("ticra", spec.ticra);
    flag("champ", spec.champ);
    flag("cad", spec.cad);
    if (const toml::node* t = table->get("cad_tolerance"))
      spec.cadTolerance = keyed(*t, "outputs.cad_tolerance");
    return spec;
  }

  // The tabulated feed of the pattern file `name`, relative to the study.
  FeedPattern pattern(const std::string& name) const {
    const fs::path file = fs::path(path_).parent_path() / fs::path(name);
    // Line by line from the reader: the file is read to its end before the
    // rows are judged, so a file too large or unreadable is refused as such
    // whatever its first lines hold.
    PatternFileParser parser;
    forEachLine(file.string(), kMaxPatternBytes,
                [&](const std::string& line) { parser.line(line); });
    // The result is asked for once the last line has been given, as the parser judges the table as
    // a whole. It holds either a fault or a pattern, so after the test the pattern is there to be
    // taken.
    auto read = parser.result();
    if (const auto* fault = std::get_if<PatternFileFault>(&read))
      throw StudyError(file.string(), fault->line, fault->what);
    return std::get<FeedPattern>(std::move(read));
  }

  // The cut file `name`, relative to the study, read as the pattern files.
  FeedCuts cutFile(const std::string& name) const {
    const fs::path file = fs::path(path_).parent_path() / fs::path(name);
    // A new parser for each file, so rows of one cut file cannot run into the next when a study
    // names several.
    CutFileParser parser;
    forEachLine(file.string(), kMaxCutFileBytes,
                [&](const std::string& line) { parser.line(line); });
    auto read = parser.result();
    if (const auto* fault = std::get_if<CutFileFault>(&read))
      throw StudyError(file.string(), fault->line, fault->what);
    return std::get<FeedCuts>(std::move(read));
  }

  // The far field of the study's horn, beam or cut files, at its frequency
  // and its reference frequency, and the amplitude `feed` takes from it.
  void fieldSpectrum(StudyFile& study) const {
    // Runs after checkStudy has passed: the feed, the unit, the aperture diameter and the form's
    // own numbers are dereferenced here without a test.
    const FieldFeedSpec& f = *study.fieldFeed;
    const LengthUnit& unit = *study.unit();
    const double ghz = study.frequencyGHz;
    // The reference frequency comes first and the study's own follow. A study at 10 GHz with a
    // reference of 8 asks for 8, then 10.
    std::vector<double> frequencies{study.referenceGHz()};
    for (float at : study.frequencies()) frequencies.push_back(at);
    FeedSpectrum spectrum;
    switch (f.kind) {
      case FieldFeedSpec::Kind::kHorn: {
        const double d = *study.apertureDiameter;
        // A slant length wins when there is one; otherwise the horn is built from half the
        // aperture's diameter and the flare angle. hornOfSlantLength may give no horn, and the
        // result is used untested below, so the check has to refuse such a length first.
        const std::optional<CorrugatedHorn> horn =
            f.slantLength ? hornOfSlantLength(d, *f.slantLength)
                          : CorrugatedHorn{0.5 * d, *f.flareHalfAngleDeg};
        spectrum = hornSpectrum(*horn, frequencies, unit);
        break;
      }
      case FieldFeedSpec::Kind::kGaussian: {
        std::optional<GaussianBeam> beam;
        if (f.waist) {
          beam = GaussianBeam{*f.waist, f.waistPosition};
        } else {
          // The level holds at half the beamwidth off axis: a beamwidth of 60 degrees puts it at
          // 30. The wavelength is that of the study's frequency, which for a band is its centre,
          // and the beam found there is then used for the whole list of frequencies.
          beam = gaussianBeamOfLevel(*f.levelDb, 0.5 * *f.beamwidthDeg,
                                     wavelengthIn(ghz, unit), f.waistPosition);
          if (!beam)
            throw StudyError(path_, lineOf(study, "feed.gaussian"),
                             "feed.gaussian: no Gaussian beam is that far "
                             "down at that angle; give a wider beamwidth or "
                             "a level nearer 0 dB");
        }
        spectrum = gaussianSpectrum(*beam, frequencies, unit);
        break;
      }
      case FieldFeedSpec::Kind::kCutFiles: {
        std::vector<double> ghzs;
        std::vector<FeedCuts> cuts;
        for (const auto& [at, name] : f.cutFiles) {
          // Zero is the mark that fieldFeed sets for a lone cut_file, which gives no frequency,
          // and it becomes the study's own. A key of cut_files cannot be zero, as fieldFeed
          // refuses it. The two lists grow together, so an index means the same file in both.
          ghzs.push_back(at == 0 ? ghz : at);
          cuts.push_back(cutFile(name));
        }
        spectrum = measuredSpectrum(std::move(ghzs), std::move(cuts), unit);
        break;
      }
    }
    // The spectrum is constant and held by a shared pointer, so copies of the study share one
    // field.
    study.spectrum = std::make_shared<const FeedSpectrum>(std::move(spectrum));
    // Replaces the placeholder that feed() returned, which must not reach an evaluation.
    study.feed = amplitudeOf(*study.spectrum, ghz, path_);
  }

  // A user's envelope file, read as a pattern file is.
  Envelope envelope(const std::string& name) const {
    const fs::path file = fs::path(path_).parent_path() / fs::path(name);
    EnvelopeFileParser parser;
    forEachLine(file.string(), kMaxPatternBytes,
                [&](const std::string& line) { parser.line(line); });
    // The parser is given the name as the study writes it, without the folder that was added to
    // open the file.
    auto read = parser.result(name);
    if (const auto* fault = std::get_if<PatternFileFault>(&read))
      throw StudyError(file.string(), fault->line, fault->what);
    return std::get<Envelope>(std::move(read));
  }

  // [compliance]: its names and plane are checked with the rest of the
  // study, its envelope file read after.
  ComplianceSpec compliance(const toml::node& node) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "compliance must be a table");
    onlyKnown(*table, {"envelopes", "plane", "envelope_file", "require"},
              "compliance.");
    place(node, "compliance");
    // The keys are optional, and each one that is absent leaves the default of ComplianceSpec. The
    // envelope names are gathered as text without being looked up.
    ComplianceSpec c;
    if (const toml::node* e = table->get("envelopes")) {
      place(*e, "compliance.envelopes");
      const toml::array* names = e->as_array();
      if (names == nullptr)
        fail(*e, "compliance.envelopes must be a list of envelope names");
      for (const toml::node& item : *names) {
        const auto* name = item.as_string();
        // An entry of the wrong type is reported at the line of the list, not at its own.
        if (name == nullptr)
          fail(*e, "compliance.envelopes must be a list of envelope names");
        c.envelopes.push_back(name->get());
      }
    }
    if (const toml::node* plane = table->get("plane"))
      c.planeDeg = keyed(*plane, "compliance.plane");
    if (const toml::node* require = table->get("require")) {
      const auto* flag = require->as_boolean();
      if (flag == nullptr)
        fail(*require, "compliance.require must be true or false");
      c.require = flag->get();
    }
    if (const toml::node* file = table->get("envelope_file")) {
      const auto* name = file->as_string();
      if (name == nullptr || name->get().empty())
        fail(*file, "compliance.envelope_file must be a file name");
      c.envelopePath = name->get();
    }
    return c;
  }

  // The feed; a pattern file's path as written goes to `patternPath`, and
  // the file is read once the rest of the study has passed its check. The
  // horn's aperture diameter, when given, goes to `apertureDiameter`.
  // A file name of the feed's table.
  std::string fileName(const toml::node& node, const std::string& name) {
    const auto* text = node.as_string();
    if (text == nullptr || text->get().empty())
      fail(node, name + " must be a file name");
    return text->get();
  }

  // The horn, the Gaussian beam or the cut files of the feed's table.
  FieldFeedSpec fieldFeed(const toml::table& feed) {
    // The caller must have found one of horn, gaussian, cut_file and cut_files in the table,
    // because the last branch takes cut_files for granted and dereferences it. Numbers inside a
    // form are read without noting their lines, so a later fault about one is placed at the line
    // of the form.
    FieldFeedSpec spec;
    if (const toml::node* horn = feed.get("horn")) {
      const toml::table* t = horn->as_table();
      if (t == nullptr)
        fail(*horn,
             "feed.horn must be a table: horn = { flare_half_angle = 12 } "
             "or { slant_length = ... }");
      onlyKnown(*t, {"flare_half_angle", "slant_length"}, "feed.horn.");
      place(*horn, "feed.horn");
      // The two keys are alternatives, yet giving both or neither passes here; the check refuses
      // it. The kind is not set in this branch, so FieldFeedSpec must go on starting as a horn.
      if (const toml::node* f = t->get("flare_half_angle"))
        spec.flareHalfAngleDeg = number(*f, "feed.horn.flare_half_angle");
      if (const toml::node* l = t->get("slant_length"))
        spec.slantLength = number(*l, "feed.horn.slant_length");
    } else if (const toml::node* beam = feed.get("gaussian")) {
      spec.kind = FieldFeedSpec::Kind::kGaussian;
      const toml::table* t = beam->as_table();
      if (t == nullptr)
        fail(*beam,
             "feed.gaussian must be a table: gaussian = { waist = ... } or "
             "{ beamwidth = ..., level = ... }");
      onlyKnown(*t, {"waist", "beamwidth", "level", "waist_position"},
                "feed.gaussian.");
      place(*beam, "feed.gaussian");
      if (const toml::node* w = t->get("waist"))
        spec.waist = number(*w, "feed.gaussian.waist");
      if (const toml::node* b = t->get("beamwidth"))
        spec.beamwidthDeg = number(*b, "feed.gaussian.beamwidth");
      if (const toml::node* l = t->get("level"))
        spec.levelDb = number(*l, "feed.gaussian.level");
      if (const toml::node* z = t->get("waist_position"))
        spec.waistPosition = number(*z, "feed.gaussian.waist_position");
    } else if (const toml::node* one = feed.get("cut_file")) {
      spec.kind = FieldFeedSpec::Kind::kCutFiles;
      // Frequency 0 stands for "the study's own", which fieldSpectrum fills in.
      spec.cutFiles.emplace_back(0.0, fileName(*one, "feed.cut_file"));
    } else {
      const toml::node& many = *feed.get("cut_files");
      spec.kind = FieldFeedSpec::Kind::kCutFiles;
      const toml::table* t = many.as_table();
      if (t == nullptr || t->empty())
        fail(many,
             "feed.cut_files must be a table of frequencies in GHz and file "
             "names: cut_files = { \"10.7\" = \"a.cut\", \"12.75\" = "
             "\"b.cut\" }");
      place(many, "feed.cut_files");
      for (const auto& [key, value] : *t) {
        // The key is text and has to be a number to its last character: "10.7" is taken, "ten"
        // yields no number, and "10.7GHz" stops at the G and is refused. Writing the test as !(ghz
        // > 0) refuses nan along with zero and negatives. Without quotes, 10.7 is a dotted key in
        // TOML: it arrives as the key 10 holding a table, and fileName refuses that value.
        const std::string_view text = key.str();
        double ghz = 0;
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), ghz);
        if (error != std::errc{} || end != text.data() + text.size() ||
            !(ghz > 0))
          fail(value, "feed.cut_files: \"" + std::string(text) +
                          "\" is not a frequency in GHz (write \"10.7\")");
        spec.cutFiles.emplace_back(
            ghz, fileName(value, "feed.cut_files." + std::string(text)));
      }
    }
    return spec;
  }

  // Returns the feed at once when a few numbers describe it. For a pattern file or a field it
  // returns a placeholder, and `patternPath` or `field` tells parseStudyFile what to load after
  // the check.
  FeedPattern feed(const toml::node& node, std::string& patternPath,
                   std::optional<float>& apertureDiameter,
                   std::optional<FieldFeedSpec>& field) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "feed must be a table");
    onlyKnown(
        *table,
        {"beamwidth", "level", "edge_taper", "cos_q", "pattern",
         "aperture_diameter", "horn", "gaussian", "cut_file", "cut_files"},
        "feed.");
    const long line = static_cast<long>(node.source().begin.line);
    // Counts the ways of describing a feed that are present. Exactly one is needed, and the
    // branches below rely on it when they look for one key and ignore the rest. level and
    // aperture_diameter are not counted, since they accompany a form.
    int forms = 0;
    for (const char* key : {"beamwidth", "edge_taper", "cos_q", "pattern",
                            "horn", "gaussian", "cut_file", "cut_files"}) {
      forms += table->contains(key) ? 1 : 0;
    }
    if (forms != 1) {
      fail(line,
           "feed needs exactly one of beamwidth, edge_taper, cos_q, pattern, "
           "horn, gaussian, cut_file, cut_files");
    }
    if (const toml::node* a = table->get("aperture_diameter"))
      apertureDiameter = keyed(*a, "feed.aperture_diameter");
    // These forms leave before the test of level below, so they refuse a stray level themselves.
    // The level of a Gaussian beam belongs inside its own table and is not affected.
    for (const char* key : {"horn", "gaussian", "cut_file", "cut_files"}) {
      if (table->contains(key)) {
        if (table->contains("level"))
          fail(*table->get("level"), "feed.level belongs to feed.beamwidth");
        field = fieldFeed(*table);
        return FeedPattern::cosTheta(0);  // until its field is known
      }
    }
    if (table->contains("level") && !table->contains("beamwidth")) {
      fail(*table->get("level"), "feed.level belongs to feed.beamwidth");
    }
    if (const toml::node* bw = table->get("beamwidth")) {
      const float beamwidth = keyed(*bw, "feed.beamwidth");
      return FeedPattern::cosHalfAngle(
          beamwidth,
          number(required(*table, "level", line, "feed."), "feed.level"));
    } else if (const toml::node* taper = table->get("edge_taper")) {
      return FeedPattern::edgeTaper(number(*taper, "feed.edge_taper"));
    } else if (const toml::node* q = table->get("cos_q")) {
      return FeedPattern::cosTheta(keyed(*q, "feed.cos_q"));
    } else {
      // Present without a test: one form was counted, and the others have been ruled out by now.
      const toml::node& pattern = *table->get("pattern");
      const auto* name = pattern.as_string();
      if (name == nullptr || name->get().empty()) {
        fail(pattern, "feed.pattern must be a file name");
      }
      patternPath = name->get();
      return FeedPattern::cosTheta(0);  // until the file is read
    }
  }

 private:
  // A reference and not a copy, so the string given to the constructor must outlive the Reader. It
  // names the file in faults and supplies the folder for the files that the study mentions.
  const std::string& path_;
  std::map<std::string, long> lines_;  // of the keys read with `keyed`
};

}  // namespace

// Each line is given an LF, the last one included: a file holding "a", LF, "b" comes back with an
// LF after the "b" as well. Throws StudyError when the file cannot be read or exceeds `maxBytes`.
std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
  // A line end is kept as LF.
  std::string text;
  forEachLine(path, maxBytes, [&](const std::string& line) {
    text.append(line).push_back('\n');
  });
  return text;
}

// `path` is not opened here; it names the study in faults and fixes the folder for the files it
// mentions. The steps depend on their order: the text is screened before it is parsed, the values
// are gathered before checkStudy, and files are loaded last. An exception at any step leaves no
// partly filled study behind.
StudyFile parseStudyFile(std::string_view text, const std::string& path) {
  Reader reader(path);
  // What the parser cannot be given safely is refused before it sees it.
  if (const TomlTextFault fault = tomlTextFault(text); fault.line > 0)
    throw StudyError(path, fault.line, fault.what);
  toml::table root;
  try {
    // Faults are found in the stand-in, whose reports meet ASCII only.
    (void)toml::parse(asciiStandIn(text), path);
    root = toml::parse(text, path);
  } catch (const toml::parse_error& e) {
    throw StudyError(path, static_cast<long>(e.source().begin.line),
                     "not TOML: " + std::string(e.description()));
  }
  reader.onlyKnown(root,
                   {"units",
                    "focal_length",
                    "diameter",
                    "subreflector_diameter",
                    "effective_f_over_d",
                    "subtended_angle",
                    "frequency_ghz",
                    "surface_rms",
                    "feed",
                    "outputs",
                    "analysis",
                    "tolerance",
                    "struts",
                    "compliance",
                    "hub",
                    "reference_frequency_ghz",
                    "frequencies_ghz",
                    "band_rule",
                    "noise",
                    "choose",
                    "choose_elevation"},
                   "");
  StudyFile study;
  study.path = path;

  const toml::node& units = reader.required(root, "units", 1, "");
  const auto* unitName = units.as_string();
  if (unitName == nullptr)
    reader.fail(units, std::string("units ") + unitFault());
  reader.place(units, "units");
  study.units = unitName->get();

  study.diameter =
      reader.keyed(reader.required(root, "diameter", 1, ""), "diameter");
  // One of the two keys must be present, and not both. A single frequency goes straight to
  // frequencyGHz, while a band fills bandGHz and takes frequencyGHz from its centre.
  const toml::node* one = root.get("frequency_ghz");
  const toml::node* band = root.get("frequencies_ghz");
  if (one != nullptr && band != nullptr)
    reader.fail(*band, "give frequency_ghz or frequencies_ghz, not both");
  if (one == nullptr && band == nullptr)
    reader.fail(1, "missing key frequency_ghz (or frequencies_ghz)");
  if (one != nullptr) {
    study.frequencyGHz = reader.keyed(*one, "frequency_ghz");
  } else {
    const toml::array* list = band->as_array();
    const toml::table* range = band->as_table();
    // An empty list is refused here, so the centre is never taken of a list without values.
    if ((list == nullptr || list->empty()) && range == nullptr)
      reader.fail(*band,
                  "frequencies_ghz must be a list of frequencies in GHz or "
                  "a range: frequencies_ghz = [10.7, 11.7, 12.75] or "
                  "{ from = 10.7, to = 12.7, step = 0.5 }");
    reader.place(*band, "frequencies_ghz");
    if (range != nullptr) {
      const StudyAxis axis = reader.axis(*band, "frequencies_ghz", true);
      // The range is judged before it is expanded, so bandOfRange is not called on one that
      // bandRangeFault has refused.
      if (const auto fault = bandRangeFault(axis))
        reader.fail(*band, fault->what);
      study.bandGHz = bandOfRange(axis);
    } else {
      if (list->size() > kMaxBandFrequencies)
        reader.fail(*band, std::string("frequencies_ghz has ") +
                               beyondBandFrequencies());
      for (const toml::node& value : *list)
        study.bandGHz.push_back(reader.number(value, "frequencies_ghz values"));
    }
    // Must come before the clearing below: a band of one frequency is emptied there, and its value
    // survives in frequencyGHz alone.
    study.frequencyGHz = bandCentre(study.bandGHz);
    // A band of one frequency is that frequency.
    if (study.bandGHz.size() == 1) study.bandGHz.clear();
  }
  if (const toml::node* rule = root.get("band_rule")) {
    reader.place(*rule, "band_rule");
    const auto* name = rule->as_string();
    // Tests for the key and not for bandGHz, which is empty after a band of one frequency. A rule
    // beside frequencies_ghz = [10] is therefore accepted.
    if (band == nullptr)
      reader.fail(*rule, "band_rule belongs to frequencies_ghz");
    if (name != nullptr && name->get() == "worst") {
      study.bandRule = BandRule::kWorst;
    } else if (name != nullptr && name->get() == "mean") {
      study.bandRule = BandRule::kMean;
    } else {
      reader.fail(*rule, "band_rule must be \"worst\" or \"mean\"");
    }
  }
  if (const toml::node* rms = root.get("surface_rms")) {
    study.surfaceRms = reader.keyed(*rms, "surface_rms");
  }

  const toml::node* fd = root.get("effective_f_over_d");
  const toml::node* angle = root.get("subtended_angle");
  if (fd != nullptr && angle != nullptr) reader.fail(*angle, kBothFeedAngles);
  if (fd == nullptr && angle == nullptr) reader.fail(1, kNoFeedAngle);
  // Set before the third axis is read and before lineOf is used, because both choose between
  // effective_f_over_d and subtended_angle by it.
  study.fdIsAngle = angle != nullptr;

  // The places in `axes` follow AxisKind, since lineOf casts an index to that type to find its
  // key. Changing the order here would put faults on the wrong lines.
  study.axes[0] = reader.axis(reader.required(root, "focal_length", 1, ""),
                              "focal_length", true);
  study.axes[1] =
      reader.axis(reader.required(root, "subreflector_diameter", 1, ""),
                  "subreflector_diameter", true);
  study.axes[2] =
      reader.axis(study.fdIsAngle ? *angle : *fd,
                  axisKey(AxisKind::kFeedAngle, study.fdIsAngle), true);
  study.feed =
      reader.feed(reader.required(root, "feed", 1, ""), study.patternPath,
                  study.apertureDiameter, study.fieldFeed);
  if (const toml::node* ref = root.get("reference_frequency_ghz"))
    study.referenceFrequencyGHz = reader.keyed(*ref, "reference_frequency_ghz");
  if (const toml::node* outputs = root.get("outputs")) {
    study.outputs = reader.outputs(*outputs);
  }
  if (const toml::node* analysis = root.get("analysis")) {
    reader.place(*analysis, "analysis");
    const auto* name = analysis->as_string();
    // A value that is not a string and a name that is not known end alike, as no kind, and share
    // one refusal.
    const std::optional<AnalysisKind> kind =
        name == nullptr ? std::nullopt : analysisKindNamed(name->get());
    if (!kind) reader.fail(*analysis, kAnalysisRefusal);
    study.analysis = *kind;
  }
  if (const toml::node* t = root.get("tolerance")) {
    const toml::table* table = t->as_table();
    if (table == nullptr) reader.fail(*t, "tolerance must be a table");
    reader.onlyKnown(*table, {"steps", "kinds"}, "tolerance.");
    study.tolerance = reader.tolerance(*table);
  }
  if (const toml::node* s = root.get("struts"))
    study.struts = reader.struts(*s);
  if (const toml::node* c = root.get("compliance"))
    study.compliance = reader.compliance(*c);
  if (const toml::node* hub = root.get("hub")) {
    reader.place(*hub, "hub");
    const auto* name = hub->as_string();
    // A value that is not a string is stored as an empty name for the check to judge; choose is
    // treated the same way below.
    study.hub = name == nullptr ? std::string() : name->get();
  }
  if (const toml::node* n = root.get("noise")) study.noise = reader.noise(*n);
  if (const toml::node* choose = root.get("choose")) {
    reader.place(*choose, "choose");
    const auto* name = choose->as_string();
    study.choose = name == nullptr ? std::string() : name->get();
  }
  if (const toml::node* e = root.get("choose_elevation"))
    study.chooseElevationDeg = reader.keyed(*e, "choose_elevation");
  // The values have all been gathered by this point, so rules that join several keys can be
  // judged. The fault gives a key, and lineOf turns it into a line.
  if (const std::optional<StudyFault> fault = checkStudy(study))
    reader.fail(reader.lineOf(study, fault->key), fault->what);
  // Struts with a count of 0 become no struts at all, so later code has one case to handle. This
  // follows the check, which thus still sees their other numbers.
  if (study.struts && study.struts->count == 0) study.struts.reset();
  if (!study.patternPath.empty())
    study.feed = reader.pattern(study.patternPath);
  // Has to follow the check, since fieldSpectrum uses optional values that it does not test. It
  // replaces the placeholder feed, as the pattern file does above; the two cannot both apply,
  // because feed() accepts one form.
  if (study.fieldFeed) reader.fieldSpectrum(study);
  if (study.compliance && !study.compliance->envelopePath.empty())
    study.compliance->table = reader.envelope(study.compliance->envelopePath);
  if (study.noise && !study.noise->skyPath.empty())
    study.noise->sky = reader.sky(study.noise->skyPath);
  return study;
}

}  // namespace ringfocus::study
