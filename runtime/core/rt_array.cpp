// Array failure reports and the string sort.
#include "runtime/core/rt_array.h"

#include "runtime/core/diagnostics.h"
#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"
#include "runtime/core/text_ops.h"

namespace qnb {

namespace array_detail {

RtString bounds_line(const char* label, const int32_t values[4], const int32_t sizes[4]) {
    RtString line(label);
    for (int d = 0; d < 4; ++d) {
        if (d > 0 && sizes[d] == 0) continue;  // a dimension the array does not have
        line.append("[");
        line.append(format_fixed(4, 0, values[d]));
        line.append("]");
    }
    line.append("\n");
    return line;
}

void report_bounds_failure(const int32_t sizes[4], const int32_t indices[4]) {
    const RtString lines[2] = {bounds_line("bounds: ", sizes, sizes), bounds_line("access: ", indices, sizes)};
    for (const RtString& line : lines) {
        print_err(line);
        debug_print(line);
    }
    set_last_error(kErrOutOfBounds);
    end_program();
}

void report_out_of_memory() {
    set_last_error(kErrOutOfMemory);
    end_program();
}

void report_push_multi_dim() {
    set_last_error(kErrPushMultiDim);
    end_program();
}

}  // namespace array_detail

namespace {

int32_t order_of(const RtString& a, const RtString& b, StringOrder order) {
    return order ? order(a, b) : compare_bytes(a, b);
}

// Hoare partitioning around a copied middle pivot. The cursors are bounded by the range, so
// a comparison that is not a consistent order can shuffle the elements but never run past
// them; each partition leaves two strictly smaller parts.
void quicksort(RtString* items, int32_t lo, int32_t hi, StringOrder order) {
    while (lo < hi) {
        const RtString pivot = items[lo + (hi - lo) / 2];
        int32_t i = lo, j = hi;
        while (i <= j) {
            while (i < hi && order_of(items[i], pivot, order) < 0) ++i;
            while (j > lo && order_of(items[j], pivot, order) > 0) --j;
            if (i <= j) {
                swap(items[i], items[j]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part, loop on the larger: the stack stays logarithmic.
        if (j - lo < hi - i) {
            if (lo < j) quicksort(items, lo, j, order);
            lo = i;
        } else {
            if (i < hi) quicksort(items, i, hi, order);
            hi = j;
        }
    }
}

}  // namespace

void sort_array(RtArray<RtString>& array, int32_t first, int32_t last, StringOrder order) {
    const int32_t count = array.element_count();
    if (array.data() == nullptr || count == 0) return;
    if (first < 0) first = 0;
    if (last >= count) last = count - 1;
    if (first >= last) return;
    quicksort(array.data(), first, last, order);
}

void sort_array(RtArray<RtString>& array, StringOrder order) {
    sort_array(array, 0, array.element_count() - 1, order);
}

}  // namespace qnb
