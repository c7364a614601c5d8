// RtArray: the runtime's array of up to four dimensions, first index fastest, every access
// bounds-checked. Element types: double, int32_t, float, int64_t, uint8_t (bytes), RtString
// and records (any default-constructible, assignable type).
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "runtime/core/rt_string.h"

namespace qnb {

// How dim_array rounds the capacity for an element type.
enum class ArrayGrowth {
    kBy8,   // double, 32-bit integer: (total rounded down to 8) + 8, never less than 8
    kBy64,  // string, byte, record: 0 when empty, else (total rounded down to 64) + 64
    kExact  // float, 64-bit value: exactly the total
};

template <class T>
constexpr ArrayGrowth array_growth() {
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int32_t>) return ArrayGrowth::kBy8;
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int64_t>) return ArrayGrowth::kExact;
    else return ArrayGrowth::kBy64;
}

// Failure reports shared by every element type (rt_array.cpp). Each sets the last error and
// calls end_program; they return only when an end is already under way.
namespace array_detail {
void report_bounds_failure(const int32_t sizes[4], const int32_t indices[4]);
void report_out_of_memory();
void report_push_multi_dim();
// The two report lines: "bounds: [  10]\n" and "access: [  12]\n".
RtString bounds_line(const char* label, const int32_t values[4], const int32_t sizes[4]);
}  // namespace array_detail

template <class T>
class RtArray {
public:
    RtArray() = default;
    RtArray(const RtArray& other) { copy_from(other); }
    RtArray(RtArray&& other) noexcept { swap(other); }
    RtArray& operator=(const RtArray& other) {
        if (this != &other) copy_from(other);
        return *this;
    }
    RtArray& operator=(RtArray&& other) noexcept {
        if (this != &other) {
            RtArray taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    ~RtArray() { delete[] data_; }

    void swap(RtArray& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(stride1_, o.stride1_);
        std::swap(stride2_, o.stride2_);
        std::swap(stride3_, o.stride3_);
        std::swap(size0_, o.size0_);
        std::swap(size1_, o.size1_);
        std::swap(size2_, o.size2_);
        std::swap(size3_, o.size3_);
        std::swap(dimensions_, o.dimensions_);
        std::swap(capacity_, o.capacity_);
    }

    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    int32_t size(int dimension) const noexcept {
        switch (dimension) {
            case 0: return size0_;
            case 1: return size1_;
            case 2: return size2_;
            case 3: return size3_;
            default: return 0;
        }
    }
    int32_t dimensions() const noexcept { return dimensions_; }
    int32_t capacity() const noexcept { return capacity_; }
    int32_t stride(int n) const noexcept { return n == 1 ? stride1_ : n == 2 ? stride2_ : n == 3 ? stride3_ : 1; }
    // Elements the declared sizes cover: size0 x max(1, size1) x max(1, size2) x max(1, size3).
    int32_t element_count() const noexcept {
        if (size0_ <= 0) return 0;
        return int32_t(int64_t(size0_) * std::max(1, size1_) * std::max(1, size2_) * std::max(1, size3_));
    }

    // Sizes the array and clears the elements; reuses the storage when it is large enough.
    void dim(int32_t first, int32_t second, int32_t third, int32_t fourth) {
        int64_t total = int64_t(std::max(first, 0)) * std::max(1, second) * std::max(1, third) * std::max(1, fourth);
        if (total > INT32_MAX - 64) {
            drop_storage();
            set_shape(0, 0, 0, 0);
            array_detail::report_out_of_memory();
            return;
        }
        const int32_t count = int32_t(total);
        if (first <= 0 || capacity_ < count) {
            drop_storage();
            int32_t wanted = capacity_for(count);
            if (wanted > 0) {
                // Value-initialised: numbers are zero, strings and records empty.
                data_ = new (std::nothrow) T[size_t(wanted)]();
                if (data_ == nullptr) {
                    set_shape(0, 0, 0, 0);
                    array_detail::report_out_of_memory();
                    return;
                }
                capacity_ = wanted;
            }
        } else {
            for (int32_t n = 0; n < count; ++n) data_[n] = T();
        }
        set_shape(std::max(first, 0), second, third, fourth);
    }

    // Element (i, j, k, l) after the bounds check. A negative first index counts from the
    // end. The index of a dimension the array does not have must be 0.
    T& at(int32_t i, int32_t j = 0, int32_t k = 0, int32_t l = 0) {
        if (i < 0) i += size0_;
        if (data_ != nullptr && i >= 0 && i < size0_ && index_fits(j, size1_) && index_fits(k, size2_) &&
            index_fits(l, size3_)) {
            int64_t pos = int64_t(i) + int64_t(j) * stride1_ + int64_t(k) * stride2_ + int64_t(l) * stride3_;
            if (pos < capacity_) return data_[pos];
        }
        const int32_t sizes[4] = {size0_, size1_, size2_, size3_};
        const int32_t indices[4] = {i, j, k, l};
        array_detail::report_bounds_failure(sizes, indices);
        // Reached only while the program is already ending: hand out a harmless element.
        static T scratch;
        scratch = T();
        return scratch;
    }

    // Resizes, keeping elements (i, j) of the first two dimensions.
    void redim(int32_t first, int32_t second, int32_t third, int32_t fourth) {
        if (first < 1) {
            set_shape(0, 0, 0, 0);  // the storage stays for reuse
            return;
        }
        RtArray fresh;
        fresh.dim(first, second, third, fourth);
        if (fresh.size0_ != first) return;  // sizing failed while ending
        const int32_t keep_i = std::min(size0_, first);
        const int32_t keep_j = std::min(std::max(1, size1_), std::max(1, second));
        for (int32_t j = 0; j < keep_j; ++j)
            for (int32_t i = 0; i < keep_i; ++i)
                fresh.data_[i + int64_t(j) * fresh.stride1_] = std::move(data_[i + int64_t(j) * stride1_]);
        swap(fresh);
    }

    // Appends one element to a one-dimensional array.
    void push(T value) {
        if (size1_ != 0) {
            array_detail::report_push_multi_dim();
            return;
        }
        if (int64_t(size0_) + 1 < capacity_) {
            set_shape(size0_ + 1, 0, 0, 0);
        } else {
            redim(size0_ + 1, 0, 0, 0);
            if (data_ == nullptr || size0_ < 1) return;
        }
        data_[size0_ - 1] = std::move(value);
    }

private:
    static bool index_fits(int32_t index, int32_t size) {
        return index >= 0 && (size == 0 ? index == 0 : index < size);
    }

    static int32_t capacity_for(int32_t total) {
        switch (array_growth<T>()) {
            case ArrayGrowth::kBy8: return (total & ~7) + 8;
            case ArrayGrowth::kBy64: return total == 0 ? 0 : (total & ~63) + 64;
            case ArrayGrowth::kExact: return total;
        }
        return total;
    }

    void drop_storage() {
        delete[] data_;
        data_ = nullptr;
        capacity_ = 0;
    }

    void set_shape(int32_t first, int32_t second, int32_t third, int32_t fourth) {
        size0_ = first;
        size1_ = second;
        size2_ = third;
        size3_ = fourth;
        // Missing middle dimensions count as 1 so that no two positions alias.
        stride1_ = size0_;
        stride2_ = std::max(1, size1_) * size0_;
        stride3_ = std::max(1, size1_) * size0_ * std::max(1, size2_);
        dimensions_ = size3_ != 0 ? 4 : size2_ != 0 ? 3 : size1_ != 0 ? 2 : size0_ > 0 ? 1 : 0;
    }

    void copy_from(const RtArray& other) {
        dim(other.size0_, other.size1_, other.size2_, other.size3_);
        const int32_t count = std::min(other.element_count(), capacity_);
        for (int32_t n = 0; n < count; ++n) data_[n] = other.data_[n];
    }

    T* data_ = nullptr;
    int32_t stride1_ = 0, stride2_ = 0, stride3_ = 0;
    int32_t size0_ = 0, size1_ = 0, size2_ = 0, size3_ = 0;
    int32_t dimensions_ = 0;
    int32_t capacity_ = 0;
};

// The commands, under their own names.
template <class T>
void dim_array(RtArray<T>& array, int32_t first_size, int32_t second_size = 0, int32_t third_size = 0,
               int32_t fourth_size = 0) {
    array.dim(first_size, second_size, third_size, fourth_size);
}
template <class T>
void redim_array(RtArray<T>& array, int32_t first_size, int32_t second_size = 0, int32_t third_size = 0,
                 int32_t fourth_size = 0) {
    array.redim(first_size, second_size, third_size, fourth_size);
}
template <class T>
T& element_at(RtArray<T>& array, int32_t i, int32_t j = 0, int32_t k = 0, int32_t l = 0) {
    return array.at(i, j, k, l);
}
template <class T>
int32_t array_size(const RtArray<T>& array, int32_t dimension) {
    return array.size(dimension);
}
template <class T>
void push_back(RtArray<T>& array, T value) {
    array.push(std::move(value));
}
template <class T>
void copy_array(RtArray<T>& destination, const RtArray<T>& source) {
    if (&destination != &source) destination = source;
}

// The program's comparison: negative, zero or positive.
using StringOrder = int32_t (*)(const RtString& a, const RtString& b);
// Quicksort with Hoare partitioning over the elements first..last (flat positions, clamped to
// the array); without a comparison the order is byte-wise.
void sort_array(RtArray<RtString>& array, int32_t first, int32_t last, StringOrder order = nullptr);
void sort_array(RtArray<RtString>& array, StringOrder order = nullptr);

}  // namespace qnb
