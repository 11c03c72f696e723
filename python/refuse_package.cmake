# Run by cpack when the build leaves the Python module out: the package
# would lack a part of the program, so none is made.
message(FATAL_ERROR "the Python module was not built (RINGFOCUS_PYTHON is "
  "OFF; it needs pybind11-dev): no package without it")
