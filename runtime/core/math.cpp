// Degree trigonometry, remainders, minimum and maximum.
#include "runtime/core/math.h"

#include <climits>
#include <cmath>

namespace qnb {

namespace {
// pi/180 and 180/pi: sin_deg(30) works on about 0.5236 radians.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
}  // namespace

double sin_deg(double degrees) { return std::sin(degrees * kDegToRad); }
double cos_deg(double degrees) { return std::cos(degrees * kDegToRad); }
double tan_deg(double degrees) { return std::tan(degrees * kDegToRad); }
double atan2_deg(double y, double x) { return std::atan2(y, x) * kRadToDeg; }

double asin_deg(double x) {
    // Values beyond ±1, such as a rounding spill of 1.0000000001, clamp instead of giving NaN; a
    // NaN input fails both tests and reaches std::asin.
    if (x >= 1) return 90;
    if (x <= -1) return -90;
    return std::asin(x) * kRadToDeg;
}

double acos_deg(double x) {
    if (x >= 1) return 0;
    if (x <= -1) return 180;
    return std::acos(x) * kRadToDeg;
}

double square_root(double x) { return std::sqrt(x); }
double natural_log(double x) { return std::log(x); }
double power(double base, double exponent) { return std::pow(base, exponent); }

int32_t int_mod(int32_t a, int32_t b) {
    // INT_MIN % -1 traps on common processors; its true remainder is 0.
    if (b == 0 || b == -1) return 0;
    // With the traps excluded, % keeps the sign of a: -7 and 3 give -1.
    return a % b;
}

// fmod also keeps the sign of x: -7.5 and 2 give -1.5.
double float_mod(double x, double y) { return y == 0 ? 0 : std::fmod(x, y); }

// Any comparison with NaN is false, so b is returned: max_of(NaN, 1) gives 1, max_of(1, NaN) gives
// NaN.
double max_of(double a, double b) { return a > b ? a : b; }
double min_of(double a, double b) { return a < b ? a : b; }
int32_t max_of(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t min_of(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace qnb
