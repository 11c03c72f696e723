// Lines that go to both the report and the console, in the order the
// section states.
#pragma once

#include "dialog/dialog.h"

namespace ringfocus {

template <typename Write>
void reportThenConsole(Dialog& dialog, Write writeLines) {
  writeLines(static_cast<LineSink&>(dialog.report));
  writeLines(static_cast<LineSink&>(dialog.console));
}

template <typename Write>
void consoleThenReport(Dialog& dialog, Write writeLines) {
  writeLines(static_cast<LineSink&>(dialog.console));
  writeLines(static_cast<LineSink&>(dialog.report));
}

}  // namespace ringfocus
