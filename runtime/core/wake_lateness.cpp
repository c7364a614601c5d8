// The learned wake-up margin.
#include "runtime/core/wake_lateness.h"

#include <algorithm>
#include <cmath>

namespace qnb {

void WakeLateness::record(double late_ms) {
    if (std::isnan(late_ms)) return;
    // An absolute sleep cannot wake early; a negative reading is clock noise.
    recent_[next_] = std::max(late_ms, 0.0);
    next_ = (next_ + 1) % kRecent;
    count_ = std::min(count_ + 1, kRecent);
    margin_ = std::min(percentile(kCoveredShare) + kPaddingMs, kMaxMarginMs);
}

double WakeLateness::percentile(double share) const {
    if (count_ == 0) return 0.0;
    std::array<double, kRecent> sorted = recent_;
    // Nearest rank: the smallest value that at least this share of the samples does not exceed.
    int rank = int(std::ceil(std::clamp(share, 0.0, 1.0) * count_));
    int index = std::clamp(rank, 1, count_) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + index, sorted.begin() + count_);
    return sorted[index];
}

}  // namespace qnb
