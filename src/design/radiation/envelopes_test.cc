#include "design/radiation/envelopes.h"
