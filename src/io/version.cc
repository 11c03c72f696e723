/*
 * Hands out the version text given as the RINGFOCUS_VERSION macro.
 */
#include "io/version.h"

namespace ringfocus {

const char* programVersion() { return RINGFOCUS_VERSION; }

}  // namespace ringfocus
