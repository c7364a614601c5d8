// The queue of typed characters: what the user typed and the program has not read yet.
#pragma once

#include <cstdint>

namespace qnb {

class TypedQueue {
public:
    static constexpr int kCapacity = 16;

    // Takes one character: 0 is dropped, 13 becomes 10, other control characters except 8, 9
    // and 10 are dropped, and a full queue drops the new one (typing is lost until the
    // program reads).
    void push(uint8_t character);
    // Oldest character, 0 when the queue is empty.
    uint8_t pop();
    int size() const { return count_; }
    void clear() { head_ = 0; count_ = 0; }

private:
    uint8_t chars_[kCapacity] = {};
    int head_ = 0;
    int count_ = 0;
};

}  // namespace qnb
