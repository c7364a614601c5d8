// ISAAC: initialisation, generation round and the random commands.
#include "runtime/core/isaac_random.h"

namespace qnb {

namespace {
constexpr uint32_t kGoldenRatio = 0x9E3779B9u;

inline void mix(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t& f,
                uint32_t& g, uint32_t& h) {
    a ^= b << 11; d += a; b += c;
    b ^= c >> 2;  e += b; c += d;
    c ^= d << 8;  f += c; d += e;
    d ^= e >> 16; g += d; e += f;
    e ^= f << 10; h += e; f += g;
    f ^= g >> 4;  a += f; g += h;
    g ^= h << 8;  b += g; h += a;
    h ^= a >> 9;  c += h; a += b;
}
}  // namespace

void IsaacGenerator::seed_with(uint32_t seed) {
    a_ = b_ = c_ = 0;
    uint32_t a, b, c, d, e, f, g, h;
    a = b = c = d = e = f = g = h = kGoldenRatio;
    a += seed;
    for (int i = 0; i < 4; ++i) mix(a, b, c, d, e, f, g, h);
    for (uint32_t& r : results_) r = 0;
    // Two passes, as the reference initialisation with a (zero) result block: the second
    // pass spreads every word of the first through the whole state.
    for (int pass = 0; pass < 2; ++pass) {
        const uint32_t* source = pass == 0 ? results_ : state_;
        for (int i = 0; i < 256; i += 8) {
            a += source[i];     b += source[i + 1]; c += source[i + 2]; d += source[i + 3];
            e += source[i + 4]; f += source[i + 5]; g += source[i + 6]; h += source[i + 7];
            mix(a, b, c, d, e, f, g, h);
            state_[i] = a;     state_[i + 1] = b; state_[i + 2] = c; state_[i + 3] = d;
            state_[i + 4] = e; state_[i + 5] = f; state_[i + 6] = g; state_[i + 7] = h;
        }
    }
}

void IsaacGenerator::generate_round() {
    ++c_;
    b_ += c_;
    for (int i = 0; i < 256; ++i) {
        uint32_t x = state_[i];
        switch (i & 3) {
            case 0: a_ ^= a_ << 13; break;
            case 1: a_ ^= a_ >> 6; break;
            case 2: a_ ^= a_ << 2; break;
            default: a_ ^= a_ >> 16; break;
        }
        a_ += state_[(i + 128) & 255];
        uint32_t y = state_[(x >> 2) & 255] + a_ + b_;
        state_[i] = y;
        b_ = state_[(y >> 10) & 255] + x;
        results_[i] = b_;
    }
}

uint32_t IsaacGenerator::next_word() {
    generate_round();
    return results_[0];
}

IsaacGenerator& random_generator() {
    static IsaacGenerator generator;
    return generator;
}

int32_t random_below_or_equal(int32_t n) {
    if (n <= 0) return 0;
    // n + 1 in 64 bits, so n = INT32_MAX still gives the full inclusive range.
    return int32_t(uint64_t(random_generator().next_word()) % (uint64_t(n) + 1));
}

void seed_random(int32_t seed) { random_generator().seed_with(uint32_t(seed)); }

}  // namespace qnb
