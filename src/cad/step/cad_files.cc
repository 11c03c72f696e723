/*
 * Turns a solved design and a request into finished file contents, or throws before any are
 * returned. cadFiles settles thickness and tolerance first, checks both, builds one CadModel and
 * derives each output from it, so all describe the same solids. The STEP writer works on a path
 * rather than a buffer, so stepBytes lends it a temporary file and reads that back.
 */
#include "cad/step/cad_files.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/drawing_exchange.h"
#include "cad/reflector_mesh.h"
#include "cad/step/step_model.h"
#include "design/input_rules.h"
#include "io/fatal.h"
#include "io/version.h"

namespace ringfocus {
namespace {

// A file of the system's temporary folder, removed when this goes.
class TemporaryFile {
 public:
  TemporaryFile() {
    path_ =
        (std::filesystem::temp_directory_path() / "ringfocus-XXXXXX").string();
    // mkstemp fills in the X's in place, so path_ then holds the real name. The file already
    // exists, which keeps the name taken after the descriptor is closed and until writeStep opens
    // it by path.
    const int fd = ::mkstemp(path_.data());
    if (fd < 0)
      throw FatalFault(
          std::string("cannot stage STEP: ") + std::strerror(errno), path_);
    ::close(fd);
  }
  // Runs also when writeStep throws, since the object is complete by then. If the constructor
  // throws, this does not run, but no file was made.
  ~TemporaryFile() { std::remove(path_.c_str()); }
  // A copy would remove the same file a second time, perhaps while the other still needs it.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string stlHeader(const char* what, const std::string& unit,
                      double tolerance) {
  std::ostringstream text;
  // The stream's default precision gives six significant digits: 1.23456789 reads 1.23457.
  text << "ringfocus " << what << ", unit " << unit << ", chordal tolerance "
       << tolerance;
  return text.str();
}

}  // namespace

const char* const kStepMissing =
    "STEP needs Open CASCADE: install it with tools/bootstrap.sh run (or "
    "apt-get install libocct-data-exchange-dev libocct-modeling-"
    "algorithms-dev libocct-visualization-dev libocct-ocaf-dev libtbb-dev) "
    "and build again";

std::string stepBytes(const CadModel& model, const std::string& unit,
                      const std::string& name, const std::string& title) {
  TemporaryFile staged;
  writeStep(model, unit,
            {name, title, "ringfocus " + std::string(programVersion())},
            staged.path());
  std::ifstream in(staged.path(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in && !in.eof())
    throw FatalFault("cannot read the staged STEP file", staged.path());
  return bytes.str();
}

CadFiles cadFiles(const ExactDesign& design, const CadRequest& request) {
  // Exactly 0 selects the default: D = 20 gives 0.1. A negative value is kept and goes on to the
  // check below.
  const double thickness =
      request.thickness == 0 ? defaultThickness(design) : request.thickness;
  const double tolerance = request.tolerance == 0
                               ? defaultChordalTolerance(design)
                               : request.tolerance;
  const double D = design.inputs.mainDiameter;
  // Finer than D/1,000,000 the meshes would run to hundreds of megabytes.
  if (const char* fault = cadToleranceFault(tolerance, D))
    throw FatalFault(std::string("the chordal tolerance ") + fault);
  if (const char* fault = cadThicknessFault(thickness, D))
    throw FatalFault(std::string("the thickness ") + fault);
  const std::optional<CadModel> model = cadModel(design, thickness);
  if (!model) {
    throw FatalFault("the design's reflectors are not solids");
  }
  CadFiles files{*model, tolerance, {}, {}, {}, {}};
  // For labels only. writeStep takes a name it doesn't know as metres, so it gets the bare
  // request.unit.
  const std::string unit =
      request.unit + (request.unitAssumed ? " (assumed)" : "");
  const std::string title =
      request.title +
      (request.unitAssumed
           ? "; lengths in " + request.unit + ", assumed: nothing named a unit"
           : "");
  // Asked before staging, so the fault carries no temporary path.
  if (request.step && !stepAvailable()) throw FatalFault(kStepMissing);
  if (request.step)
    files.step = stepBytes(*model, request.unit, request.name, title);
  files.mainStl = stlBytes(reflectorMesh(*model, Reflector::kMain, tolerance),
                           stlHeader("main reflector", unit, tolerance));
  files.subStl = stlBytes(reflectorMesh(*model, Reflector::kSub, tolerance),
                          stlHeader("subreflector", unit, tolerance));
  files.dxf = dxfText(*model, tolerance, request.unit, title);
  return files;
}

}  // namespace ringfocus
