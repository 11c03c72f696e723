// The viewer works on the report's model and reader, and names them as its
// own.
#pragma once

#include "report/report_model.h"
#include "report/report_reader.h"

namespace ringfocus::view {
using namespace ringfocus::report;
}  // namespace ringfocus::view
