// FOR REMOVAL: the seams this floor uses while they still live in the
// dialog and the viewer: the worker pool, the warning lines, the SVG chart
// and the cross-section drawing. Once each has moved below the study, its
// include here becomes the new header's and this file goes.
#pragma once

#include "dialog/design_report.h"        // designWarning
#include "dialog/table_workers.h"        // tableWorkers, tableInBlocks
#include "view/chart.h"                  // Chart, Series, SvgCanvas
#include "view/cross_section_drawing.h"  // crossSectionDrawing

namespace ringfocus::study {

using view::Anchor;
using view::Chart;
using view::ChartAxes;
using view::crossSectionDrawing;
using view::CrossSectionDrawing;
using view::drawingSpan;
using view::escapeXml;
using view::LegendPlace;
using view::MarkerShape;
using view::Point;
using view::Range;
using view::roundRange;
using view::roundTicks;
using view::Series;
using view::Stroke;
using view::SvgCanvas;
using view::TextStyle;
using view::tickLabel;

}  // namespace ringfocus::study
