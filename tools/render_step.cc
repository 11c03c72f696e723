// Renders a STEP file as a shaded picture with Open CASCADE's viewer, for
// the documentation (not part of the build; it links visualisation):
//   g++ -std=c++17 -I/usr/include/opencascade tools/render_step.cc \
//     -lTKSTEP -lTKXSBase -lTKBRep -lTKMath -lTKernel -lTKV3d -lTKService \
//     -lTKOpenGl -lTKMesh -lTKG3d -lTKTopAlgo -o render_step
//   xvfb-run -s "-screen 0 1600x1200x24" ./render_step MODEL.step PICTURE.png
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Image_AlienPixMap.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_step MODEL.step PICTURE.png\n");
    return 2;
  }
  STEPControl_Reader reader;
  if (reader.ReadFile(argv[1]) != IFSelect_RetDone) return 1;
  reader.TransferRoots();
  const TopoDS_Shape shape = reader.OneShape();
  // Relative deflection: the reader gives millimetres, whatever the file.
  BRepMesh_IncrementalMesh(shape, 0.0005, Standard_True, 0.2, Standard_False);

  Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
  Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(display);
  Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
  viewer->SetDefaultLights();
  viewer->SetLightOn();
  Handle(AIS_InteractiveContext) context = new AIS_InteractiveContext(viewer);
  Handle(V3d_View) view = viewer->CreateView();
  Handle(Xw_Window) window = new Xw_Window(display, "render", 0, 0, 1200, 900);
  view->SetWindow(window);
  window->Map();
  view->SetBackgroundColor(Quantity_NOC_WHITE);

  const Quantity_Color colours[] = {
      Quantity_Color(0.55, 0.6, 0.7, Quantity_TOC_RGB),
      Quantity_Color(0.85, 0.55, 0.3, Quantity_TOC_RGB)};
  int k = 0;
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next(), ++k) {
    Handle(AIS_Shape) solid = new AIS_Shape(e.Current());
    solid->SetColor(colours[k % 2]);
    context->Display(solid, AIS_Shaded, 0, Standard_False);
  }
  view->SetProj(V3d_Xneg);
  view->SetProj(0.9, -1.6, 0.7);
  view->SetUp(0, 0, 1);
  view->FitAll(0.05);
  view->Redraw();
  Image_AlienPixMap picture;
  if (!view->ToPixMap(picture, 1200, 900)) return 1;
  return picture.Save(argv[2]) ? 0 : 1;
}
