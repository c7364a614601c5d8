// In the page's file system the program sits in the root folder, beside its preloaded media,
// under the name the page gives it (Module.thisProgram).
#include "runtime/os/program_identity.h"

#include <emscripten.h>


namespace qnb::os {

namespace {

// Writes the name into the buffer (cut to fit); its whole length in bytes.
EM_JS(int, page_program_name, (char* buffer, int size), {
    var name = (typeof thisProgram === "string" && thisProgram) ? thisProgram : "";
    name = name.split("/").pop();
    stringToUTF8(name, buffer, size);
    return lengthBytesUTF8(name);
});

}  // namespace

const std::string& program_file() {
    static const std::string file = [] {
        char name[256];
        int length = page_program_name(name, int(sizeof name));
        if (length <= 0 || length >= int(sizeof name)) return std::string("/program");
        return std::string("/") + name;
    }();
    return file;
}

// The page hands main its arguments directly.
const std::vector<std::string>& program_arguments() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace qnb::os
