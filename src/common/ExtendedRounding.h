#pragma once
// Amounts have always been rounded in the x87 80-bit extended format (64-bit
// significand, round to nearest even at every step). Only x86 has that format
// in hardware; elsewhere long double is a plain double and amounts lying near
// a half would round differently. This is the same arithmetic in software, so
// every platform computes the same bits.

#include <cfloat>
#include <cstdint>

namespace extended {

// A non-negative extended value: significand * 2^exponent, with the top bit of
// the significand set, or a significand of 0 for zero. The exponent is not
// bounded the way the hardware's is; amounts never come near those bounds.
struct Value
{
    std::uint64_t significand = 0;
    int exponent = 0;
};

// Exact. Takes the magnitude: the sign of x is ignored.
Value fromDouble(double x);
// Rounded to nearest, ties to even, at 64 significant bits.
Value multiply(Value a, Value b);
Value add(Value a, Value b);
// b must not be zero.
Value divide(Value a, Value b);
// The integral part (toward zero); exact.
Value truncate(Value v);
// Rounded to nearest, ties to even, at 53 bits (fewer for subnormals);
// infinity beyond the largest double.
double toDouble(Value v);

// 10^digits as multiplying 1.0 by 10.0 once per digit gives it: exact up to
// 10^22, the running product's roundings beyond; 1 for digits <= 0.
double decimalScale(int digits);

// trunc(x * scale + 0.5) / scale with every step in extended precision and one
// final rounding to double. x must not be negative; scale is at least 1.
// Infinities and NaNs give what the hardware gives.
double roundScaled(double x, double scale);

#if LDBL_MANT_DIG == 64
// The same steps on the hardware's own extended format.
double roundScaledNative(double x, double scale);
#endif

} // namespace extended
