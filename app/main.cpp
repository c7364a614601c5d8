// Placeholder entry until the music disk's program lands: prints what is built.
#include <cstdio>

#include "runtime/quenbit.h"

int main() {
    qnb::RtString text = qnb::RtString("Quenbit runtime ") + 1 + ".";
    std::printf("%s\n", text.c_str());
    return 0;
}
