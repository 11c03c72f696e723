#include "study/study_file.h"

// The TOML parser asserts conditions that some malformed files break (a
// table header such as "[~a]") and refuses those files a step later; with
// its assertions off in every build, such a file is refused, not aborted on.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "design/feed/pattern_file.h"
#include "design/input_rules.h"
#include "design/table_range.h"
#include "io/disk_files.h"
#include "io/fatal.h"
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
    return axis;
  }

  const toml::node& required(const toml::table& table, const char* key,
                             long line, const std::string& where) {
    const toml::node* node = table.get(key);
    if (node == nullptr) fail(line, "missing key " + where + key);
    return *node;
  }

  // The feed; the pattern file's path as written goes to `patternPath`.
  FeedPattern feed(const toml::node& node, std::string& patternPath) {
    const toml::table* table = node.as_table();
    if (table == nullptr) fail(node, "feed must be a table");
    onlyKnown(*table, {"beamwidth", "level", "edge_taper", "cos_q", "pattern"},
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
    if (table->contains("level") && !table->contains("beamwidth")) {
      fail(*table->get("level"), "feed.level belongs to feed.beamwidth");
    }
    if (const toml::node* bw = table->get("beamwidth")) {
      const float beamwidth = checked(*bw, "feed.beamwidth", beamwidthFault);
      return FeedPattern::cosHalfAngle(
          beamwidth, checked(required(*table, "level", line, "feed."),
                             "feed.level", anyValue));
    } else if (const toml::node* taper = table->get("edge_taper")) {
      return FeedPattern::edgeTaper(
          checked(*taper, "feed.edge_taper", anyValue));
    } else if (const toml::node* q = table->get("cos_q")) {
      return FeedPattern::cosTheta(checked(*q, "feed.cos_q", notNegative));
    } else {
      const toml::node& pattern = *table->get("pattern");
      const auto* name = pattern.as_string();
      if (name == nullptr || name->get().empty()) {
        fail(pattern, "feed.pattern must be a file name");
      }
      patternPath = name->get();
      const fs::path file =
          fs::path(path_).parent_path() / fs::path(patternPath);
      auto read =
          readPatternFile(readWholeFile(file.string(), kMaxPatternBytes));
      if (const auto* fault = std::get_if<PatternFileFault>(&read))
        throw StudyError(file.string(), fault->line, fault->what);
      return std::get<FeedPattern>(std::move(read));
    }
  }

 private:
  const std::string& path_;
};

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
  if (const long line = strayNonAsciiLine(text)) {
    throw StudyError(path, line,
                     "not TOML: a character beyond ASCII outside a string or "
                     "comment");
  }
  toml::table root;
  try {
    root = toml::parse(text, path);
  } catch (const toml::parse_error& e) {
    throw StudyError(path, static_cast<long>(e.source().begin.line),
                     "not TOML: " + std::string(e.description()));
  }
  reader.onlyKnown(root,
                   {"units", "focal_length", "diameter",
                    "subreflector_diameter", "effective_f_over_d",
                    "subtended_angle", "frequency_ghz", "surface_rms", "feed"},
                   "");
  StudyFile study;
  study.path = path;

  const toml::node& units = reader.required(root, "units", 1, "");
  const auto* unitName = units.as_string();
  study.unitCode = unitName ? unitCodeNamed(unitName->get()) : 0;
  if (study.unitCode == 0)
    reader.fail(units, std::string("units ") + unitFault());
  study.units = unitName->get();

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
  study.feed =
      reader.feed(reader.required(root, "feed", 1, ""), study.patternPath);
  return study;
}

}  // namespace ringfocus::study
