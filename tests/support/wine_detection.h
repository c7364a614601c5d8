// Whether the tests run under Wine, for the few behaviours where Wine differs from Windows.
#pragma once

#include "runtime/os/dynamic_library.h"

namespace qnb::test {

// Wine's ntdll has an export Windows' has not.
inline bool running_under_wine() {
    os::Library ntdll = os::loaded_library("ntdll.dll");
    const bool wine = ntdll != nullptr && os::library_symbol(ntdll, "wine_get_version") != nullptr;
    os::close_library(ntdll);
    return wine;
}

}  // namespace qnb::test
