#include "study/study_file.h"

// The TOML parser asserts conditions that some malformed files break (a
// table header such as "[~a]") and refuses those files a step later; with
// its assertions off in every build, such a file is refused, not aborted on.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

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

// A value's check: the text of its refusal, or nullptr.
using Check = const char* (*)(float);

const char* positive(float v) { return v > 0 ? nullptr : "must be positive"; }
const char* notNegative(float v) {
  return v >= 0 ? nullptr : "must not be negative";
}
const char* anyValue(float) { return nullptr; }
const char* beamwidthCheck(float v) {
  return v > 0 && v < 360 ? nullptr : "must be between 0 and 360";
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

  float checked(const toml::node& node, const std::string& name, Check check) {
    const float value = number(node, name);
    if (const char* why = check(value)) fail(node, name + " " + why);
    return value;
  }

  // A number, or a range when `rangeAllowed`; each of its values checked.
  StudyAxis axis(const toml::node& node, const std::string& name, Check check,
                 bool rangeAllowed) {
    StudyAxis axis;
    axis.line = static_cast<long>(node.source().begin.line);
    const toml::table* range = node.as_table();
    if (range == nullptr || !rangeAllowed) {
      if (range != nullptr) fail(node, name + " must be a number");
      axis.from = axis.to = checked(node, name, check);
      return axis;
    }
    onlyKnown(*range, {"from", "to", "step"}, name + ".");
    for (const char* key : {"from", "to", "step"}) {
      if (!range->contains(key)) fail(node, name + " needs " + key);
    }
    axis.from = number(*range->get("from"), name + ".from");
    axis.to = number(*range->get("to"), name + ".to");
    axis.step = number(*range->get("step"), name + ".step");
    if (!(axis.step > 0)) fail(node, name + ".step must be positive");
    axis.rows = tableRows(axis.from, axis.to, axis.step, kTableRowOffset);
    if (axis.rows == 0) fail(node, name + " is an empty range");
    if (axis.rows > kMaxStudyDesigns) {
      fail(node, name + " has more than 1000000 values");
    }
    for (std::int64_t k = 0; k < axis.rows; ++k) {
      if (const char* why = check(axis.at(k))) {
        fail(node, name + " " + why + " (the range reaches " +
                       std::to_string(axis.at(k)) + ")");
      }
    }
    if (repeatsAValue(axis)) {
      fail(node, name + ".step " + numberText(axis.step) +
                     " is below the float resolution of its values: the "
                     "smallest step that gives distinct values is " +
                     numberText(smallestDistinctStep(axis)));
    }
    return axis;
  }

  // Whether two consecutive values of a range round to the same float.
  static bool repeatsAValue(const StudyAxis& axis) {
    for (std::int64_t k = 1; k < axis.rows; ++k) {
      if (axis.at(k) == axis.at(k - 1)) return true;
    }
    return false;
  }

  // The float spacing at the range's largest magnitude, raised until the
  // range it gives has no repeated value.
  static float smallestDistinctStep(StudyAxis axis) {
    const float largest = std::max(std::fabs(axis.from), std::fabs(axis.to));
    float step = std::nextafter(largest, HUGE_VALF) - largest;
    for (int tries = 0; tries < 64; ++tries) {
      axis.step = step;
      axis.rows = tableRows(axis.from, axis.to, step, kTableRowOffset);
      if (!repeatsAValue(axis)) break;
      step = std::nextafter(step, HUGE_VALF);
    }
    return step;
  }

  const toml::node& required(const toml::table& table, const char* key,
                             long line, const std::string& where) {
    const toml::node* node = table.get(key);
    if (node == nullptr) fail(line, "missing key " + where + key);
    return *node;
  }

  StrutSpec struts(const toml::node& node) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "struts must be a table");
    onlyKnown(*table, {"count", "width", "foot_radius"}, "struts.");
    const long line = static_cast<long>(node.source().begin.line);
    StrutSpec s;
    const toml::node& count = required(*table, "count", line, "struts.");
    const auto* whole = count.as_integer();
    if (whole == nullptr || whole->get() < 1 || whole->get() > 64) {
      fail(count, "struts.count must be a whole number 1 to 64");
    }
    s.count = static_cast<std::int32_t>(whole->get());
    s.width = checked(required(*table, "width", line, "struts."),
                      "struts.width", positive);
    s.footRadius = checked(required(*table, "foot_radius", line, "struts."),
                           "struts.foot_radius", positive);
    return s;
  }

  OutputsSpec outputs(const toml::node& node) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "outputs must be a table");
    onlyKnown(*table, {"machining", "ticra", "champ", "cad"}, "outputs.");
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
    return spec;
  }

  FeedSpec feed(const toml::node& node) {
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
    FeedSpec feed;
    if (const toml::node* a = table->get("aperture_diameter")) {
      feed.apertureDiameter = checked(*a, "feed.aperture_diameter", positive);
    }
    if (table->contains("level") && !table->contains("beamwidth")) {
      fail(*table->get("level"), "feed.level belongs to feed.beamwidth");
    }
    if (const toml::node* bw = table->get("beamwidth")) {
      feed.form = FeedForm::kBeamwidth;
      feed.beamwidth = checked(*bw, "feed.beamwidth", beamwidthCheck);
      feed.level = checked(required(*table, "level", line, "feed."),
                           "feed.level", anyValue);
    } else if (const toml::node* taper = table->get("edge_taper")) {
      feed.form = FeedForm::kEdgeTaper;
      feed.edgeTaper = checked(*taper, "feed.edge_taper", anyValue);
    } else if (const toml::node* q = table->get("cos_q")) {
      feed.form = FeedForm::kCosQ;
      feed.cosQ = checked(*q, "feed.cos_q", notNegative);
    } else {
      const toml::node& pattern = *table->get("pattern");
      const auto* name = pattern.as_string();
      if (name == nullptr || name->get().empty()) {
        fail(pattern, "feed.pattern must be a file name");
      }
      feed.form = FeedForm::kPattern;
      feed.patternPath = name->get();
      const fs::path file =
          fs::path(path_).parent_path() / fs::path(feed.patternPath);
      feed.table = parseFeedTable(
          readWholeFile(file.string(), kMaxPatternBytes), file.string());
    }
    return feed;
  }

 private:
  const std::string& path_;
};

struct UnitName {
  const char* name;
  std::int32_t code;
};
constexpr UnitName kUnits[] = {{"in", 1}, {"ft", 2}, {"mm", 3}, {"m", 4}};

}  // namespace

float StudyAxis::at(std::int64_t row) const {
  return ranged() ? rowAbscissa(row + 1, from, step) : from;
}

std::int64_t StudyFile::designCount() const {
  return axes[0].rows * axes[1].rows * axes[2].rows;
}

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
  // Through the file system's bounded reader, so a FIFO, a device or a
  // file that never ends cannot hold the study; a line end is kept as LF.
  DiskFileSystem files;
  files.setReadLimits({maxBytes, maxBytes});
  std::string text, line;
  try {
    const std::unique_ptr<LineReader> reader = files.read(path);
    while (reader->next(line)) text.append(line).push_back('\n');
  } catch (const FatalFault& fault) {
    if (fault.fault() == "file too large") {
      throw StudyError(path, 0,
                       "cannot read: larger than " +
                           std::to_string(maxBytes >> 10) + " KiB");
    }
    throw StudyError(path, 0, "cannot read: " + fault.fault());
  }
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
       "feed", "outputs", "analysis", "tolerance", "struts"},
      "");
  StudyFile study;
  study.path = path;

  const toml::node& units = reader.required(root, "units", 1, "");
  const auto* unitName = units.as_string();
  study.unitCode = 0;
  for (const UnitName& u : kUnits) {
    if (unitName != nullptr && unitName->get() == u.name) {
      study.units = u.name;
      study.unitCode = u.code;
    }
  }
  if (study.unitCode == 0) reader.fail(units, "units must be in, ft, mm or m");

  study.diameter = reader.checked(reader.required(root, "diameter", 1, ""),
                                  "diameter", positive);
  study.frequencyGHz = reader.checked(
      reader.required(root, "frequency_ghz", 1, ""), "frequency_ghz", positive);
  if (const toml::node* rms = root.get("surface_rms")) {
    study.surfaceRms = reader.checked(*rms, "surface_rms", notNegative);
  }

  const toml::node* fd = root.get("effective_f_over_d");
  const toml::node* angle = root.get("subtended_angle");
  if (fd != nullptr && angle != nullptr) {
    reader.fail(*angle, "give effective_f_over_d or subtended_angle, not both");
  }
  if (fd == nullptr && angle == nullptr) {
    reader.fail(1, "missing key effective_f_over_d (or subtended_angle)");
  }
  study.fdIsAngle = angle != nullptr;

  study.axes[0] = reader.axis(reader.required(root, "focal_length", 1, ""),
                              "focal_length", positive, true);
  study.axes[1] =
      reader.axis(reader.required(root, "subreflector_diameter", 1, ""),
                  "subreflector_diameter", positive, true);
  study.axes[2] =
      reader.axis(study.fdIsAngle ? *angle : *fd,
                  study.fdIsAngle ? "subtended_angle" : "effective_f_over_d",
                  positive, true);

  int ranged = 0;
  for (const StudyAxis& a : study.axes) {
    if (a.ranged() && ++ranged > 2) {
      reader.fail(a.line,
                  "at most two of focal_length, subreflector_diameter and "
                  "the f/D may be ranges");
    }
  }
  if (study.designCount() > kMaxStudyDesigns) {
    long line = 0;
    for (const StudyAxis& a : study.axes) {
      if (a.ranged()) line = a.line;
    }
    reader.fail(line, "more than 1000000 designs");
  }
  study.feed = reader.feed(reader.required(root, "feed", 1, ""));
  if (const toml::node* outputs = root.get("outputs")) {
    study.outputs = reader.outputs(*outputs);
  }
  if (const toml::node* analysis = root.get("analysis")) {
    const auto* name = analysis->as_string();
    if (name == nullptr || (name->get() != "geometrical-optics" &&
                            name->get() != "physical-optics" &&
                            name->get() != "physical-optics-near-best")) {
      reader.fail(*analysis,
                  "analysis must be \"geometrical-optics\", "
                  "\"physical-optics-near-best\" or \"physical-optics\"");
    }
    study.analysis = name->get();
    const float wavelength =
        wavelengthOf(study.frequencyGHz, lengthUnit(study.unitCode)->metres);
    const StudyAxis& ds = study.axes[1];
    if (study.analysis != "geometrical-optics" &&
        !withinPhysicalOpticsReach(wavelength, study.diameter,
                                   std::max(ds.from, ds.to))) {
      reader.fail(*analysis,
                  "physical optics takes at most 3000 wavelengths across the "
                  "main reflector and 450 across the subreflector");
    }
  }
  if (const toml::node* t = root.get("tolerance")) {
    const toml::table* table = t->as_table();
    if (table == nullptr) reader.fail(*t, "tolerance must be a table");
    reader.onlyKnown(*table, {}, "tolerance.");
    study.tolerance = true;
  }
  if (const toml::node* s = root.get("struts"))
    study.struts = reader.struts(*s);
  return study;
}

}  // namespace ringfocus::study
