// String benchmarks: find_text, find_text_reverse and replace_text against memmem on a 1 MiB
// text, number_to_text against snprintf("%.10g"), and append_char.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/rt_string.h"
#include "runtime/core/text_search.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the fastest of `repeats` timed calls. The minimum is used so that runs slowed by other
// load do not count.
template <class F>
double best_seconds(int repeats, F&& run) {
    double best = 1e30;
    for (int r = 0; r < repeats; ++r) {
        auto t0 = Clock::now();
        run();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

// Results are added into a volatile, so the timed calls cannot be dropped as unused.
volatile long long g_sink = 0;

long long memmem_offset(const std::string& hay, const std::string& needle) {
    const void* hit = memmem(hay.data(), hay.size(), needle.data(), needle.size());
    // Gives the byte offset of the first match, or -1 when there is none, the same convention
    // find_text is checked against.
    return hit == nullptr ? -1 : static_cast<const char*>(hit) - hay.data();
}

// Every occurrence replaced, scanning on after each inserted text: the reference for
// replace_text where the replacement cannot form new matches.
std::string memmem_replace(const std::string& hay, const std::string& find, const std::string& repl) {
    std::string out;
    out.reserve(hay.size());
    size_t at = 0;
    // Searching resumes just past each match, so overlapping matches are not replaced twice. For
    // example, "aaa" with "aa" replaces only the first pair.
    while (const void* hit = memmem(hay.data() + at, hay.size() - at, find.data(), find.size())) {
        const size_t pos = size_t(static_cast<const char*>(hit) - hay.data());
        // Copies the unmatched stretch between the previous match and this one.
        out.append(hay, at, pos - at);
        out.append(repl);
        at = pos + find.size();
    }
    // Appends the tail after the last match; npos takes it to the end.
    out.append(hay, at, std::string::npos);
    return out;
}

}  // namespace

int main() {
    using namespace qnb;
    // A text of letters with a needle-shaped tail: only the end matches.
    const size_t kSize = 1u << 20;
    // A fixed seed makes the text and needles the same on every run, so figures compare across
    // builds.
    std::mt19937 rng(1);
    std::string text(kSize, ' ');
    // Only lowercase letters, so any uppercase byte in a needle occurs nowhere in the text.
    for (char& c : text) c = char('a' + rng() % 26);

    std::printf("find_text on a 1 MiB text, match at the end (best of 20 runs, ms per search);\n"
                "ratio = find_text / memmem\n");
    std::printf("%8s %12s %12s %12s %7s\n", "needle", "find_text", "sv::find", "memmem", "ratio");
    for (size_t n : {4, 16, 64}) {
        // Letters like the text's, ending in a byte the text lacks, so only the tail matches.
        std::string needle(n, 'x');
        for (size_t i = 0; i + 1 < n; ++i) needle[i] = char('a' + rng() % 26);
        // 'Z' occurs nowhere in the text, so no window before the tail can match and every search
        // must scan the whole 1 MiB.
        needle[n - 1] = 'Z';
        std::string hay = text;
        hay.replace(kSize - n, n, needle);
        RtString rt_hay(hay), rt_needle(needle);
        std::string_view sv(hay);
        double ours = 1e30, stdv = 1e30, mm = 1e30;
        // Four rounds of best-of-5 give the best of 20 runs that the header promises.
        for (int round = 0; round < 4; ++round) {  // interleaved, so that load hits all alike
            ours = std::min(ours, best_seconds(5, [&] { g_sink = g_sink + find_text(rt_hay, rt_needle, 0); }));
            stdv = std::min(stdv, best_seconds(5, [&] { g_sink = g_sink + static_cast<long long>(sv.find(needle)); }));
            mm = std::min(mm, best_seconds(5, [&] { g_sink = g_sink + memmem_offset(hay, needle); }));
        }
        // The needle was written at kSize − n, for example at 1,048,572 for n = 4.
        if (find_text(rt_hay, rt_needle, 0) != int32_t(kSize - n)) std::printf("wrong position!\n");
        // A ratio below 1.00x means find_text beat memmem.
        std::printf("%8zu %12.3f %12.3f %12.3f %6.2fx\n", n, ours * 1e3, stdv * 1e3, mm * 1e3, ours / mm);
    }

    std::printf("\nfind_text_reverse from the end, match at the start, against memmem over the same text\n"
                "(needle at the end); ratio = find_text_reverse / memmem\n");
    std::printf("%8s %12s %12s %7s\n", "needle", "reverse", "memmem", "ratio");
    for (size_t n : {4, 16, 64}) {
        // Starts with a byte the text lacks, so only the head matches.
        std::string needle(n, 'x');
        for (size_t i = 1; i < n; ++i) needle[i] = char('a' + rng() % 26);
        needle[0] = 'Z';
        // head is searched backward from the end and tail forward from the start, so both searches
        // cross the whole text before the match and do comparable work.
        std::string head = text, tail = text;
        head.replace(0, n, needle);
        tail.replace(kSize - n, n, needle);
        RtString rt_head(head), rt_needle(needle);
        double ours = 1e30, mm = 1e30;
        for (int round = 0; round < 4; ++round) {
            ours = std::min(ours, best_seconds(5, [&] {
                g_sink = g_sink + find_text_reverse(rt_head, rt_needle, -1);
            }));
            mm = std::min(mm, best_seconds(5, [&] { g_sink = g_sink + memmem_offset(tail, needle); }));
        }
        // The only match is at offset 0.
        if (find_text_reverse(rt_head, rt_needle, -1) != 0) std::printf("wrong position!\n");
        std::printf("%8zu %12.3f %12.3f %6.2fx\n", n, ours * 1e3, mm * 1e3, ours / mm);
    }

    std::printf("\nreplace_text on the 1 MiB text with 16 matches spread over it, against the same replacement\n"
                "written with memmem and std::string; ratio = replace_text / memmem loop\n");
    std::printf("%8s %12s %12s %12s %7s\n", "needle", "replacement", "replace_text", "memmem loop", "ratio");
    for (size_t n : {4, 16, 64}) {
        std::string needle(n, 'x');
        for (size_t i = 0; i + 1 < n; ++i) needle[i] = char('a' + rng() % 26);
        needle[n - 1] = 'Z';
        std::string hay = text;
        // Each match ends at a multiple of 65,536 (1 MiB / 16), the last at the very end. For
        // example, k = 1 puts a 4-byte needle at 65,532.
        for (size_t k = 1; k <= 16; ++k) hay.replace(k * (kSize / 16) - n, n, needle);
        // Same length (overwritten in place) and one byte longer (the text is rebuilt).
        for (size_t extra : {0, 1}) {
            // 'Y' differs from the needle's final 'Z', so replacements cannot form new matches.
            // That is the condition under which memmem_replace is a valid reference.
            std::string repl(n + extra, 'Y');
            RtString rt_hay(hay), rt_needle(needle), rt_repl(repl);
            double ours = 1e30, mm = 1e30;
            for (int round = 0; round < 4; ++round) {
                ours = std::min(ours, best_seconds(5, [&] {
                    g_sink = g_sink + replace_text(rt_hay, rt_needle, rt_repl).length();
                }));
                mm = std::min(mm, best_seconds(5, [&] {
                    g_sink = g_sink + static_cast<long long>(memmem_replace(hay, needle, repl).size());
                }));
            }
            // Checks that replace_text gives exactly the memmem loop's output.
            if (replace_text(rt_hay, rt_needle, rt_repl).view() != memmem_replace(hay, needle, repl))
                std::printf("results differ!\n");
            std::printf("%8zu %12s %12.3f %12.3f %6.2fx\n", n, extra ? "n + 1 bytes" : "n bytes", ours * 1e3,
                        mm * 1e3, ours / mm);
        }
    }

    std::printf("\nnumber_to_text vs snprintf(\"%%.10g\"), 1,000,000 varied doubles (best of 5, ms)\n");
    std::vector<double> values(1000000);
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    std::uniform_int_distribution<int> expo(-12, 14);
    // Values in (−1, 1) × 10^−12 to 10^14, so both tiny and large magnitudes, and both signs,
    // reach the formatter.
    for (double& v : values) v = mant(rng) * std::pow(10.0, expo(rng));
    double ours = best_seconds(5, [&] {
        for (double v : values) g_sink = g_sink + number_to_text(v).length();
    });
    double plain = best_seconds(5, [&] {
        char buffer[64];
        // snprintf's return value, the length of the text, is summed just as number_to_text's
        // length is.
        for (double v : values) g_sink = g_sink + std::snprintf(buffer, sizeof buffer, "%.10g", v);
    });
    std::printf("%14s %10.1f\n%14s %10.1f\n", "number_to_text", ours * 1e3, "snprintf", plain * 1e3);

    std::printf("\nappend_char 1,000,000 times onto an empty string (best of 5, ms)\n");
    double append = best_seconds(5, [&] {
        RtString s;
        // Cycles through a–z, so each append writes a different byte.
        for (int i = 0; i < 1000000; ++i) s.append_char(char('a' + i % 26));
        g_sink = g_sink + s.length();
    });
    double std_append = best_seconds(5, [&] {
        std::string s;
        for (int i = 0; i < 1000000; ++i) s.push_back(char('a' + i % 26));
        g_sink = g_sink + static_cast<long long>(s.size());
    });
    std::printf("%14s %10.1f\n%14s %10.1f   (std::string, doubling growth, for scale)\n", "append_char",
                append * 1e3, "push_back", std_append * 1e3);
    return 0;
}
