// The viewer works on the report's model and reader, and names them as its
// own: each name it uses, declared here once.
#pragma once

#include "report/report_model.h"
#include "report/report_reader.h"

namespace ringfocus::view {

using report::CutShort;
using report::Design;
using report::Dimension;
using report::Feed;
using report::MachiningTable;
using report::Number;
using report::PatternBlock;
using report::PatternTable;
using report::ReaderLines;
using report::readReport;
using report::readReportDesigns;
using report::Report;
using report::ReportFault;
using report::ReportLines;
using report::Sweep;
using report::Table;
using report::TextLines;
using enum report::Dimension;

}  // namespace ringfocus::view
