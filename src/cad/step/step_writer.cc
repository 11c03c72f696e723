// STEP through Open CASCADE. Its failures are Standard_Failure, not
// std::exception, so they are caught here, at the one place this program
// calls it, and turned into the program's own faults.
#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPConstruct.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_Point.hxx>
#include <StepRepr_CharacterizedDefinition.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepRepr_RepresentedDefinition.hxx>
#include <StepShape_GeometricSet.hxx>
#include <StepShape_GeometricSetSelect.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Solid.hxx>
#include <Transfer_FinderProcess.hxx>
#include <XSControl_TransferWriter.hxx>
#include <XSControl_WorkSession.hxx>
#include <charconv>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <new>
#include <string>

#include "cad/length_text.h"
#include "cad/step/step_model.h"
#include "design/units.h"
#include "io/fatal.h"

namespace ringfocus {
namespace {

// The header's fixed time stamp and author, so that a file is the same
// from run to run.
constexpr const char* kTimeStamp = "2000-01-01T00:00:00";
constexpr const char* kAuthor = "ringfocus";

struct StepUnit {
  const char* name;    // the value of write.step.unit
  double millimetres;  // one unit in millimetres
};

// A name that is no unit is metres.
StepUnit stepUnit(std::string_view name) {
  const LengthUnit* known = lengthUnitNamed(name);
  const LengthUnit& unit = known ? *known : *lengthUnitNamed("m");
  return {unit.stepName, 1000.0 * unit.exactMetres};
}

// Builds one conic arc in the half-plane y = 0, moved by shift along z. The end weights are 1 and
// the middle weight sets the kind of conic: below 1 an ellipse, 1 a parabola, above 1 a hyperbola.
// A shift moves the poles alone, so the back is an exact copy of the front. Open CASCADE's arrays
// here count from 1, the arc's poles from 0.
Handle(Geom_BSplineCurve) arcCurve(const ConicArc& arc, double shift) {
  TColgp_Array1OfPnt poles(1, 3);
  TColStd_Array1OfReal weights(1, 3);
  for (int i = 0; i < 3; ++i) {
    poles.SetValue(i + 1,
                   gp_Pnt(arc.poles[i].rho, 0.0, arc.poles[i].z + shift));
    weights.SetValue(i + 1, i == 1 ? arc.weight : 1.0);
  }
  // Two knots, each repeated degree + 1 = 3 times, make a single span that starts on the first
  // pole and ends on the last. The counts must agree: 3 + 3 = 3 poles + degree 2 + 1.
  TColStd_Array1OfReal knots(1, 2);
  knots.SetValue(1, 0.0);
  knots.SetValue(2, 1.0);
  TColStd_Array1OfInteger multiplicities(1, 2);
  multiplicities.SetValue(1, 3);
  multiplicities.SetValue(2, 3);
  return new Geom_BSplineCurve(poles, weights, knots, multiplicities, 2);
}

// The meridian section (the arc, the rim's line, the arc moved to the
// back, and the inner rim's line or the axis) revolved once about z.
TopoDS_Solid reflectorSolid(const ReflectorSolid& solid) {
  // The offset is signed and is added to z as it stands, so its sign alone decides on which side
  // of the front the back lies.
  const double t = solid.backOffset;
  const Handle(Geom_BSplineCurve) front = arcCurve(solid.front, 0.0);
  const Handle(Geom_BSplineCurve) back = arcCurve(solid.front, t);
  const auto& p = solid.front.poles;
  const gp_Pnt inner(p[0].rho, 0.0, p[0].z), outer(p[2].rho, 0.0, p[2].z);
  const gp_Pnt innerBack(p[0].rho, 0.0, p[0].z + t);
  const gp_Pnt outerBack(p[2].rho, 0.0, p[2].z + t);
  // Each edge must meet the wire built so far at an end point, so the order follows the outline:
  // front, outer rim, back, inner rim. The back curve runs from inner to outer like the front, and
  // the wire builder turns it round as it joins it. The last edge closes the loop.
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(front));
  wire.Add(BRepBuilderAPI_MakeEdge(outer, outerBack));
  wire.Add(BRepBuilderAPI_MakeEdge(back));
  wire.Add(BRepBuilderAPI_MakeEdge(innerBack, inner));
  // The flag asks for a planar face only, which holds as every pole and corner has y = 0. A wire
  // or face that could not be built raises a Standard_Failure here, which writeStep turns into a
  // fault.
  BRepBuilderAPI_MakeFace section(wire.Wire(), Standard_True);
  BRepPrimAPI_MakeRevol revolved(
      section.Face(), gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2 * kPiDouble);
  return TopoDS::Solid(revolved.Shape());
}

// Looks up the STEP entity the translator made for the shape, so it works only after the transfer.
// A shape without such an entity is left unnamed.
void name(const Handle(Transfer_FinderProcess) & process,
          const TopoDS_Shape& shape, const char* text) {
  const Handle(StepRepr_RepresentationItem) item =
      STEPConstruct::FindEntity(process, shape);
  if (!item.IsNull()) item->SetName(new TCollection_HAsciiString(text));
}

Handle(TCollection_HAsciiString) text(const std::string& value) {
  return new TCollection_HAsciiString(value.c_str());
}

// The translator names each part and occurrence from counters that run on
// through the process; this names each part after what it holds, the feed's
// point too, and numbers the occurrences from 1, so that the file depends on
// the model alone.
void nameParts(const Handle(StepData_StepModel) & model) {
  int occurrence = 0;
  // Entities are numbered from 1. The solids' own names are read below as labels, so name() must
  // have run on both before this.
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const Handle(Standard_Transient) entity = model->Value(i);
    const auto use =
        Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(entity);
    if (!use.IsNull()) use->SetId(text(std::to_string(++occurrence)));
    const auto definition =
        Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(entity);
    if (definition.IsNull()) continue;
    const Handle(StepRepr_Representation) shape =
        definition->UsedRepresentation();
    // This label stays for a representation that holds neither a solid nor a geometric set, which
    // is the assembly of the three parts.
    std::string label = "ringfocus reflectors";
    for (int k = 1; k <= shape->NbItems(); ++k) {
      const Handle(StepRepr_RepresentationItem) item = shape->ItemsValue(k);
      if (item->IsKind(STANDARD_TYPE(StepShape_ManifoldSolidBrep)))
        label = item->Name()->ToCString();
      // The feed's vertex arrives as a geometric set holding a point, not as a solid, and that is
      // how it is recognised.
      const auto set = Handle(StepShape_GeometricSet)::DownCast(item);
      if (set.IsNull()) continue;
      label = "feed phase centre";
      for (int e = 1; e <= set->NbElements(); ++e) {
        const Handle(StepGeom_Point) point = set->ElementsValue(e).Point();
        if (!point.IsNull()) point->SetName(text(label));
      }
    }
    const Handle(StepBasic_ProductDefinition) part = definition->Definition()
                                                         .PropertyDefinition()
                                                         ->Definition()
                                                         .ProductDefinition();
    // A shape definition may describe something other than a product, and then there is no part to
    // name.
    if (part.IsNull()) continue;
    const Handle(StepBasic_Product) product = part->Formation()->OfProduct();
    product->SetId(text(label));
    product->SetName(text(label));
  }
}

void write(const CadModel& model, std::string_view unit,
           const StepHeader& header, const std::string& path) {
  // The translator reports its statistics through the default messenger.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
  const StepUnit u = stepUnit(unit);
  // The translator's parameters exist once its controller has run; before,
  // setting one does nothing and the file would come out in millimetres.
  STEPControl_Controller::Init();
  if (!Interface_Static::SetCVal("write.step.schema", "AP214IS") ||
      !Interface_Static::SetCVal("write.step.unit", u.name) ||
      !Interface_Static::SetIVal("write.step.assembly", 1))
    throw FatalFault("STEP: the translator refused its parameters", path);

  const TopoDS_Solid main = reflectorSolid(model.main);
  const TopoDS_Solid sub = reflectorSolid(model.sub);
  const TopoDS_Vertex feed =
      BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, model.feedHeight));
  TopoDS_Compound all;
  BRep_Builder builder;
  builder.MakeCompound(all);
  builder.Add(all, main);
  builder.Add(all, sub);
  builder.Add(all, feed);

  STEPControl_Writer writer;
  // Coordinates are in the design's unit, and so is the file: no scaling.
  writer.Model()->SetLocalLengthUnit(u.millimetres);
  if (writer.Transfer(all, STEPControl_AsIs) != IFSelect_RetDone)
    throw FatalFault("STEP: the solids could not be translated", path);
  const Handle(Transfer_FinderProcess) process =
      writer.WS()->TransferWriter()->FinderProcess();
  name(process, main, "main reflector");
  name(process, sub, "subreflector");
  nameParts(writer.Model());

  APIHeaderSection_MakeHeader made(writer.Model());
  made.SetName(new TCollection_HAsciiString(header.name.c_str()));
  made.SetTimeStamp(new TCollection_HAsciiString(kTimeStamp));
  made.SetAuthorValue(1, new TCollection_HAsciiString(kAuthor));
  made.SetOrganizationValue(1, new TCollection_HAsciiString(""));
  made.SetOriginatingSystem(
      new TCollection_HAsciiString(header.originatingSystem.c_str()));
  made.SetAuthorisation(new TCollection_HAsciiString(""));
  const std::string u8(unit);
  const std::string lines[] = {
      header.description,
      "main reflector and subreflector as solids of revolution about z, "
      "z = 0 the main-vertex plane, up toward the subreflector; the feed's "
      "phase centre a point on the axis",
      "length unit " + u8 + "; axial thickness " + lengthText(model.thickness),
      "largest fit error of either surface " + statedFitErrorText(model) + " " +
          u8};
  made.SetDescription(new Interface_HArray1OfHAsciiString(1, 4));
  for (int i = 0; i < 4; ++i) made.SetDescriptionValue(i + 1, text(lines[i]));
  if (writer.Write(path.c_str()) != IFSelect_RetDone)
    throw FatalFault("STEP: cannot write the file", path);
}

}  // namespace

bool stepAvailable() { return true; }

// The out-of-memory class derives from Standard_Failure, so its handler has to come first or it
// would never be reached. A FatalFault thrown inside write() is no Standard_Failure and passes
// through unchanged.
void writeStep(const CadModel& model, std::string_view unit,
               const StepHeader& header, const std::string& path) {
  try {
    write(model, unit, header, path);
  } catch (const Standard_OutOfMemory&) {
    throw std::bad_alloc();
  } catch (const Standard_Failure& failure) {
    // The message can be null or empty; the failure's class name then stands in, so the fault
    // always states a cause.
    const char* why = failure.GetMessageString();
    throw FatalFault(std::string("STEP: ") +
                         (why && *why ? why : failure.DynamicType()->Name()),
                     path);
  }
}

}  // namespace ringfocus
