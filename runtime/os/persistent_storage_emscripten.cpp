// The home folder is mounted on IndexedDB before the program starts
// (persistent_storage_emscripten.js); each call copies what changed there into the database.
// A copy asked for while one is running follows it, so none is lost and none overlap.
#include "runtime/os/persistent_storage.h"

#include <emscripten.h>

namespace qnb::os {

void keep_written_files() {
    EM_ASM({
        var state = Module['qnbPersistentStorage'];
        if (!state) return;  // no IndexedDB here (node, or a browser that refuses it)
        if (state.copying) {
            state.again = true;
            return;
        }
        var copy = function() {
            state.copying = true;
            state.again = false;
            FS.syncfs(false, function(error) {
                if (error) console.warn('could not keep files across visits: ' + error);
                state.copying = false;
                if (state.again) copy();
            });
        };
        copy();
    });
}

}  // namespace qnb::os
