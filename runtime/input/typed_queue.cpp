/*
 * A fixed ring of kCapacity characters. push filters a character and writes it at (head + count)
 * mod capacity; pop reads at head and advances it, so characters come out in the order they were
 * typed.
 */
#include "runtime/input/typed_queue.h"

namespace qnb {

void TypedQueue::push(uint8_t character) {
    if (character == 13) {
        character = 10;
    }
    if (character == 0 || (character < 32 && character != 8 && character != 9 && character != 10)) {
        return;
    }
    if (count_ >= kCapacity) {
        return;
    }
    chars_[(head_ + count_) % kCapacity] = character;
    ++count_;
}

uint8_t TypedQueue::pop() {
    if (count_ == 0) {
        return 0;
    }
    uint8_t character = chars_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return character;
}

}  // namespace qnb
