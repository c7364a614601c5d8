// The program's data pool: values listed in the program and read in sequence.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// One listed value: a text when text is not null, else a number.
struct DataItem {
    double number;
    const char* text;
};

// Selects the compiled program's list (it must outlive its use) and resets the cursor to 0.
void select_data_pool(const DataItem* items, size_t count);
// The item at the cursor, converted; the cursor advances. With no pool or past the end:
// last error 20 ("out of data") and end_program.
double read_data_number();
int32_t read_data_int();
RtString read_data_text();

}  // namespace qnb
