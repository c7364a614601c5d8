// The runtime's header in the form of an installed library: #include <quenbit/quenbit.h>.
// It is the same header as "runtime/quenbit.h", which keeps working.
#pragma once

#include "runtime/quenbit.h"
