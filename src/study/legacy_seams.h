// FOR REMOVAL: the seams this floor uses while they still live in the
// dialog and the viewer: the worker pool and the cross-section drawing. Once
// each has moved below the study, its include here becomes the new header's and
// this file goes.
#pragma once

#include "view/cross_section_drawing.h"  // crossSectionDrawing
#include "workers/table_workers.h"       // tableWorkers, tableInBlocks

namespace ringfocus::study {

using view::crossSectionDrawing;
using view::CrossSectionDrawing;
using view::drawingSpan;

}  // namespace ringfocus::study
