// The programs' version, set once by the build from the project version.
#pragma once

namespace ringfocus {

const char* programVersion();

}  // namespace ringfocus
