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

// A sink that hands each line to the console and then to the report, for
// a pure writer whose every line goes console first.
class ConsoleThenReport : public LineSink {
 public:
  explicit ConsoleThenReport(Dialog& dialog) : dialog_(dialog) {}
  void line(std::string_view text) override {
    static_cast<LineSink&>(dialog_.console).line(text);
    static_cast<LineSink&>(dialog_.report).line(text);
  }

 private:
  Dialog& dialog_;
};

}  // namespace ringfocus
