// The process-wide random generator: ISAAC, one full generation round per draw.
#pragma once

#include <cstdint>

namespace qnb {

class IsaacGenerator {
public:
    explicit IsaacGenerator(uint32_t seed = 0) { seed_with(seed); }
    // ISAAC initialisation from eight golden-ratio words, the seed added before the first
    // mixing step; accumulators start at 0.
    void seed_with(uint32_t seed);
    // Runs one generation round (256 steps) and returns its first result word.
    uint32_t next_word();

private:
    void generate_round();

    uint32_t results_[256];
    uint32_t state_[256];
    uint32_t a_ = 0, b_ = 0, c_ = 0;
};

// The generator the commands use.
IsaacGenerator& random_generator();
// 0 when n <= 0 (nothing is drawn), else a value from 0 to n inclusive.
int32_t random_below_or_equal(int32_t n);
// The same seed gives the same sequence.
void seed_random(int32_t seed);

}  // namespace qnb
