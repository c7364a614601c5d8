// NativeFile::flush_to_disk in the browser. Files live in memory; the kept home folder reaches
// IndexedDB through keep_written_files (persistent_storage.h) once a file has its final name.
// The system's fsync would copy the whole folder there first and wait for the copy by handing
// control to the page: a save made while the program ends (the settings' write-back) never
// comes back from that wait, and the file never gets its name.
#include "runtime/os/native_file.h"

namespace qnb::os {

bool NativeFile::flush_to_disk() { return handle_ != kClosed; }

}  // namespace qnb::os
