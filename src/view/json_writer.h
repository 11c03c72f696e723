// The report as JSON: every design with its inputs, dimensions, warning,
// feeds and losses and all its tables; numbers as the report printed them
// (a leading zero added where JSON needs one), fields without a number as
// null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/design_view.h"
#include "view/report_names.h"

namespace ringfocus::view {

std::string writeJson(const Report& report,
                      const std::vector<DesignView>& views,
                      std::string_view reportName);

// A printed number as a JSON number ("-.500" becomes -0.500), or null.
std::string jsonNumber(const Number& n);

}  // namespace ringfocus::view
