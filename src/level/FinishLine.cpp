#include "level/FinishLine.h"

// The finish line has no behaviour of its own yet (see the header).
