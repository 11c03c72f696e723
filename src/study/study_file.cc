#include "study/study_file.h"

// The TOML parser asserts conditions that some malformed files break (a
// table header such as "[~a]") and refuses those files a step later; with
// its assertions off in every build, such a file is refused, not aborted on.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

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

// Each line of the file `path`, of at most `maxBytes`, without its line
// end, to `take`; or StudyError naming the file.
template <class Take>
void forEachLine(const std::string& path, std::size_t maxBytes, Take&& take) {
  // Through the file system's bounded reader, so a FIFO, a device or a
  // file that never ends cannot hold the study. A FIFO or a device is
  // refused before it is opened: opening one may wait for a writer, and
  // reading it may never end.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!error && fs::is_directory(status))
    throw StudyError(path, 0, "cannot read: is a folder");
  if (!error && fs::exists(status) && !fs::is_regular_file(status))
    throw StudyError(path, 0, "cannot read: not a regular file");
  DiskFileSystem files;
  files.setReadLimits({maxBytes, maxBytes});
  std::string line;
  try {
    const std::unique_ptr<LineReader> reader = files.read(path);
    while (reader->next(line)) take(line);
  } catch (const FatalFault& fault) {
    if (fault.fault() == "file too large") {
      throw StudyError(path, 0,
                       "cannot read: larger than " +
                           std::to_string(maxBytes >> 10) + " KiB");
    }
    throw StudyError(path, 0, "cannot read: " + fault.fault());
  }
}

class Reader {
 public:
  Reader(const std::string& path) : path_(path) {}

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
    const float single = static_cast<float>(value);
    if (!std::isfinite(value) || !std::isfinite(single)) {
      fail(node, name + " must be a finite number");
    }
    return single;
  }

  // Keeps the line of a key, for the check's faults.
  void place(const toml::node& node, const std::string& name) {
    lines_[name] = static_cast<long>(node.source().begin.line);
  }
  // A number kept with the line of its key.
  float keyed(const toml::node& node, const std::string& name) {
    place(node, name);
    return number(node, name);
  }

  // A number, or, when `rangeAllowed`, a range or a list of values (the
  // check judges their order).
  StudyAxis axis(const toml::node& node, const std::string& name,
                 bool rangeAllowed) {
    const long line = static_cast<long>(node.source().begin.line);
    const toml::table* range = node.as_table();
    const toml::array* list = node.as_array();
    if ((range == nullptr && list == nullptr) || !rangeAllowed) {
      if (range != nullptr || list != nullptr)
        fail(node, name + " must be a number");
      return StudyAxis::number(number(node, name), line);
    }
    if (list != nullptr) {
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
    for (const char* key : {"from", "to", "step"}) {
      if (!range->contains(key)) fail(node, name + " needs " + key);
    }
    const float from = number(*range->get("from"), name + ".from");
    const float to = number(*range->get("to"), name + ".to");
    const float step = number(*range->get("step"), name + ".step");
    return StudyAxis::range(from, to, step, line);
  }

  long lineOf(const StudyDefinition& study, const std::string& key) const {
    for (int k = 0; k < kAxisKinds; ++k) {
      if (key == axisKey(static_cast<AxisKind>(k), study.fdIsAngle))
        return study.axes[k].line;
    }
    const auto found = lines_.find(key);
    return found == lines_.end() ? 0 : found->second;
  }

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
        names.push_back(name == nullptr ? std::string() : name->get());
        if (names.size() > kToleranceKinds.size()) break;
      }
      if (const auto why = toleranceKindsFault(names, kToleranceKindNames))
        fail(*node, "tolerance.kinds " + *why);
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
    place(node, "noise");
    NoiseSpec n;
    if (const toml::node* e = table->get("elevations")) {
      place(*e, "noise.elevations");
      const toml::array* list = e->as_array();
      if (list == nullptr)
        fail(*e, "noise.elevations must be a list of degrees");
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
      n.ePlane = name == nullptr ? std::string() : name->get();
    }
    if (const toml::node* file = table->get("sky_file")) {
      place(*file, "noise.sky_file");
      const auto* name = file->as_string();
      if (name == nullptr || name->get().empty())
        fail(*file, "noise.sky_file must be a file name");
      n.skyPath = name->get();
    }
    return n;
  }

  // The sky file `name`, relative to the study.
  Sky sky(const std::string& name) const {
    const fs::path file = fs::path(path_).parent_path() / fs::path(name);
    SkyFileParser parser;
    forEachLine(file.string(), kMaxSkyFileBytes,
                [&](const std::string& line) { parser.line(line); });
    auto read = parser.result();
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
    auto read = parser.result();
    if (const auto* fault = std::get_if<PatternFileFault>(&read))
      throw StudyError(file.string(), fault->line, fault->what);
    return std::get<FeedPattern>(std::move(read));
  }

  // A user's envelope file, read as a pattern file is.
  Envelope envelope(const std::string& name) const {
    const fs::path file = fs::path(path_).parent_path() / fs::path(name);
    EnvelopeFileParser parser;
    forEachLine(file.string(), kMaxPatternBytes,
                [&](const std::string& line) { parser.line(line); });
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
    ComplianceSpec c;
    if (const toml::node* e = table->get("envelopes")) {
      place(*e, "compliance.envelopes");
      const toml::array* names = e->as_array();
      if (names == nullptr)
        fail(*e, "compliance.envelopes must be a list of envelope names");
      for (const toml::node& item : *names) {
        const auto* name = item.as_string();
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
  FeedPattern feed(const toml::node& node, std::string& patternPath,
                   std::optional<float>& apertureDiameter) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "feed must be a table");
    onlyKnown(*table,
              {"beamwidth", "level", "edge_taper", "cos_q", "pattern",
               "aperture_diameter"},
              "feed.");
    const long line = static_cast<long>(node.source().begin.line);
    int forms = 0;
    for (const char* key : {"beamwidth", "edge_taper", "cos_q", "pattern"}) {
      forms += table->contains(key) ? 1 : 0;
    }
    if (forms != 1) {
      fail(line,
           "feed needs exactly one of beamwidth, edge_taper, cos_q, pattern");
    }
    if (const toml::node* a = table->get("aperture_diameter"))
      apertureDiameter = keyed(*a, "feed.aperture_diameter");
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
  const std::string& path_;
  std::map<std::string, long> lines_;  // of the keys read with `keyed`
};

}  // namespace

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
  // A line end is kept as LF.
  std::string text;
  forEachLine(path, maxBytes, [&](const std::string& line) {
    text.append(line).push_back('\n');
  });
  return text;
}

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
  reader.onlyKnown(
      root,
      {"units", "focal_length", "diameter", "subreflector_diameter",
       "effective_f_over_d", "subtended_angle", "frequency_ghz", "surface_rms",
       "feed", "outputs", "analysis", "tolerance", "struts", "compliance",
       "hub", "noise", "choose", "choose_elevation"},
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
  study.frequencyGHz = reader.keyed(
      reader.required(root, "frequency_ghz", 1, ""), "frequency_ghz");
  if (const toml::node* rms = root.get("surface_rms")) {
    study.surfaceRms = reader.keyed(*rms, "surface_rms");
  }

  const toml::node* fd = root.get("effective_f_over_d");
  const toml::node* angle = root.get("subtended_angle");
  if (fd != nullptr && angle != nullptr) reader.fail(*angle, kBothFeedAngles);
  if (fd == nullptr && angle == nullptr) reader.fail(1, kNoFeedAngle);
  study.fdIsAngle = angle != nullptr;

  study.axes[0] = reader.axis(reader.required(root, "focal_length", 1, ""),
                              "focal_length", true);
  study.axes[1] =
      reader.axis(reader.required(root, "subreflector_diameter", 1, ""),
                  "subreflector_diameter", true);
  study.axes[2] =
      reader.axis(study.fdIsAngle ? *angle : *fd,
                  axisKey(AxisKind::kFeedAngle, study.fdIsAngle), true);
  study.feed = reader.feed(reader.required(root, "feed", 1, ""),
                           study.patternPath, study.apertureDiameter);
  if (const toml::node* outputs = root.get("outputs")) {
    study.outputs = reader.outputs(*outputs);
  }
  if (const toml::node* analysis = root.get("analysis")) {
    reader.place(*analysis, "analysis");
    const auto* name = analysis->as_string();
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
  if (const std::optional<StudyFault> fault = checkStudy(study))
    reader.fail(reader.lineOf(study, fault->key), fault->what);
  if (study.struts && study.struts->count == 0) study.struts.reset();
  if (!study.patternPath.empty())
    study.feed = reader.pattern(study.patternPath);
  if (study.compliance && !study.compliance->envelopePath.empty())
    study.compliance->table = reader.envelope(study.compliance->envelopePath);
  if (study.noise && !study.noise->skyPath.empty())
    study.noise->sky = reader.sky(study.noise->skyPath);
  return study;
}

}  // namespace ringfocus::study
