/*
 * Builds the drawing as one string of group-code and value line pairs, appended strictly in file
 * order. The header declares the unit, then the entities follow: both profiles, the feed point and
 * the axis line. Lengths are written as the model holds them; the unit name only selects the
 * declared code and scales nothing.
 */
#include "cad/drawing_exchange.h"

#include <algorithm>
#include <vector>

#include "cad/length_text.h"
#include "design/units.h"

namespace ringfocus {
namespace {

// $INSUNITS of the drawing's unit; a name that is no unit is metres.
int insertionUnits(std::string_view unit) {
  const LengthUnit* known = lengthUnitNamed(unit);
  return (known ? *known : *lengthUnitNamed("m")).dxfCode;
}

// Accumulates the pairs; a value must hold no line break, or every later pair would be misread.
class Groups {
 public:
  void code(int group, std::string_view value) {
    text_ += std::to_string(group);
    text_ += "\r\n";
    text_ += value;
    text_ += "\r\n";
  }
  void number(int group, double value) { code(group, lengthText(value)); }
  void point(double x, double y) {
    number(10, x);
    number(20, y);
    number(30, 0.0);
  }
  std::string text_;
};

void polyline(Groups& g, std::string_view layer,
              const std::vector<ProfilePoint>& points) {
  g.code(0, "POLYLINE");
  g.code(8, layer);
  // Flag 66 announces that VERTEX entities follow, up to the SEQEND that must close them.
  g.code(66, "1");
  g.point(0, 0);
  g.code(70, "0");
  for (const ProfilePoint& p : points) {
    g.code(0, "VERTEX");
    g.code(8, layer);
    g.point(p.rho, p.z);
  }
  g.code(0, "SEQEND");
  g.code(8, layer);
}

}  // namespace

std::string dxfText(const CadModel& model, double tolerance,
                    std::string_view unit, std::string_view title) {
  Groups g;
  g.code(999, title);
  g.code(0, "SECTION");
  g.code(2, "HEADER");
  g.code(9, "$ACADVER");
  g.code(1, "AC1009");
  g.code(9, "$INSUNITS");
  g.code(70, std::to_string(insertionUnits(unit)));
  g.code(0, "ENDSEC");
  g.code(0, "SECTION");
  g.code(2, "ENTITIES");
  polyline(g, "MAIN", exactProfile(model.design, Reflector::kMain, tolerance));
  polyline(g, "SUB", exactProfile(model.design, Reflector::kSub, tolerance));
  g.code(0, "POINT");
  g.code(8, "FEED");
  g.point(0, model.feedHeight);
  // The axis from the main-vertex plane to above the subreflector's back.
  g.code(0, "LINE");
  g.code(8, "AXIS");
  // A feed below the vertex plane, say at -0.2, pulls the axis start down to -0.2; one at 0.5
  // leaves it at 0.
  g.point(0, std::min(0.0, model.feedHeight));
  g.number(11, 0);
  // The higher of rim and vertex counts: 1.0 and 1.2 with thickness 0.01 end the axis at 1.21.
  g.number(21,
           std::max(model.design.subRimHeight, model.design.subVertexHeight) +
               model.thickness);
  g.number(31, 0);
  g.code(0, "ENDSEC");
  g.code(0, "EOF");
  // A member of a local is not moved implicitly, so without std::move the whole text would be
  // copied.
  return std::move(g.text_);
}

}  // namespace ringfocus
