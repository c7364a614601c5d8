// Storage that outlasts the program. On a disk a file renamed into place is there for the next
// run; the browser keeps its files in memory and copies the folder it keeps across visits (the
// home folder) into the site's IndexedDB.
#pragma once

namespace qnb::os {

// Carries the files written so far into storage that outlasts the program: at once on a disk,
// in the background in the browser (where a page closed before that ends loses them).
void keep_written_files();

}  // namespace qnb::os
