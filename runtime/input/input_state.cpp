/*
 * Returns the process-wide input record, created on first call.
 */
#include "runtime/input/input_state.h"

namespace qnb {

InputState& input_state() {
    static InputState state;
    return state;
}

}  // namespace qnb
