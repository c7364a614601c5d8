// Numeric commands: trigonometry in degrees, powers and logarithms, remainders with the
// zero-divisor rule, minimum and maximum.
#pragma once

#include <cstdint>

namespace qnb {

double sin_deg(double degrees);
double cos_deg(double degrees);
double tan_deg(double degrees);
double atan2_deg(double y, double x);
// Out-of-range arguments clamp: asin_deg gives 90 / -90, acos_deg 0 / 180.
double asin_deg(double x);
double acos_deg(double x);
double square_root(double x);
double natural_log(double x);
double power(double base, double exponent);
// Remainder with the sign of a; 0 when b is 0.
int32_t int_mod(int32_t a, int32_t b);
// fmod; 0 when y is 0.
double float_mod(double x, double y);
// For doubles the first argument wins unless it is not greater (smaller) than the second.
double max_of(double a, double b);
double min_of(double a, double b);
int32_t max_of(int32_t a, int32_t b);
int32_t min_of(int32_t a, int32_t b);

}  // namespace qnb
