// The report as JSON: every design with its inputs, dimensions, warning,
// feeds and losses and all its tables; numbers as the report printed them
// as valid JSON numbers (json_encoding.h), fields without a number as null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/design_view.h"
#include "view/json_encoding.h"
#include "view/report_names.h"

namespace ringfocus::view {

// The version of the JSON's layout, its "format" key: raised whenever a
// key changes meaning (2: cutShort became an object).
inline constexpr int kJsonFormat = 2;

// The whole JSON of a report read with every design kept.
std::string writeJson(const Report& report,
                      const std::vector<DesignView>& views,
                      std::string_view reportName);

// The JSON in its parts, one design at a time: the head from the report's
// summary, each design (numbered from 1), the tail.
std::string jsonHead(const Report& summary, std::string_view reportName);
std::string jsonDesign(const DesignView& view);
std::string jsonTail();

}  // namespace ringfocus::view
