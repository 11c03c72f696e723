// The Solve step of the dialog: the effective f/D question, the solved
// design, the design header and the dimension block.
#pragma once

#include "dialog/dialog.h"

namespace ringfocus {

// Asks the f/D question (again at a terminal after an answer of 0), solves,
// writes the design header to the report and the dimension block to the
// report and then the console; when the dimensions are not a design, each
// block is followed by its warning line.
void solveDesign(Dialog& dialog);

// The message refusing an answer to the f/D question, or nullptr: zero
// matches neither meaning, and a value that is not finite solves nothing.
const char* refuseFeedAnswer(float answer);

}  // namespace ringfocus
