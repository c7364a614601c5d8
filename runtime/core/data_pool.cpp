// Data pool selection and sequential reads.
#include "runtime/core/data_pool.h"

#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"

namespace qnb {

namespace {
struct DataPool {
    const DataItem* items = nullptr;
    size_t count = 0;
    size_t cursor = 0;
};

DataPool& pool() {
    static DataPool state;
    return state;
}

// The next item, or null after reporting "out of data" (end_program returns only when an
// end is already under way).
const DataItem* next_item() {
    DataPool& p = pool();
    if (p.items == nullptr || p.cursor >= p.count) {
        set_last_error(kErrOutOfData);
        end_program();
        return nullptr;
    }
    return &p.items[p.cursor++];
}
}  // namespace

void select_data_pool(const DataItem* items, size_t count) {
    pool().items = items;
    pool().count = items ? count : 0;
    pool().cursor = 0;
}

double read_data_number() {
    const DataItem* item = next_item();
    if (!item) return 0;
    return item->text ? text_to_number(RtString(item->text)) : item->number;
}

int32_t read_data_int() {
    const DataItem* item = next_item();
    if (!item) return 0;
    if (item->text) return text_to_int(RtString(item->text));
    double v = item->number;
    // Truncated toward zero and held inside the integer range.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

RtString read_data_text() {
    const DataItem* item = next_item();
    if (!item) return RtString();
    return item->text ? RtString(item->text) : number_to_text(item->number);
}

}  // namespace qnb
