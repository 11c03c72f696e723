// The Solve step of the dialog: the effective f/D question, the solved
// design, the design header and the dimension block.
#pragma once

#include "design/input_rules.h"
#include "dialog/dialog.h"

namespace ringfocus {

// Asks the f/D question (again at a terminal after an answer of 0), solves,
// writes the design header to the report and the dimension block to the
// report and then the console; when the dimensions are not a design, each
// block is followed by its warning line.
void solveDesign(Dialog& dialog);

}  // namespace ringfocus
