// The layer promises errno on failure; Windows reports through GetLastError.
#pragma once

namespace qnb::os {

// The errno value closest to a GetLastError code (EIO when none is close).
int errno_from_system_error(unsigned long error);
// Sets errno from GetLastError; for the failure paths of the layer's Windows files.
void set_errno_from_last_error();

}  // namespace qnb::os
