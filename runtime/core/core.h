// Core values: dynamic strings, the last-error record, arrays, numbers and math.
#pragma once

#include "runtime/core/last_error.h"
#include "runtime/core/rt_string.h"
