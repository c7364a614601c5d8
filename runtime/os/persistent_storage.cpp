// A renamed file is already on the disk: nothing is left to do.
#include "runtime/os/persistent_storage.h"

namespace qnb::os {

void keep_written_files() {}

}  // namespace qnb::os
