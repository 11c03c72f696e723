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

std::string writeJson(const Report& report,
                      const std::vector<DesignView>& views,
                      std::string_view reportName);

}  // namespace ringfocus::view
