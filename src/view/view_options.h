// The viewer's command line: REPORT [-o PAGE] [--svg DIR] [--csv DIR]
// [--json FILE] [--cad DIR [--unit U]], --help, --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ringfocus::view {

struct ViewOptions {
  enum class Action { kView, kHelp, kVersion } action = Action::kView;
  std::string report;
  std::string page;  // empty: beside the report, extension .html; "-" stdout
  std::optional<std::string> svgDir, csvDir, json;  // json "-" for stdout
  std::optional<std::string> cadDir;
  // The length unit of the CAD files of a report that names none: "m",
  // "mm", "in" or "ft".
  std::optional<std::string> unit;
};

// The options, or the reason they are wrong in `error`.
std::optional<ViewOptions> parseViewOptions(
    const std::vector<std::string>& args, std::string& error);

// What --help prints: one screen.
extern const char* const kViewHelp;

}  // namespace ringfocus::view
