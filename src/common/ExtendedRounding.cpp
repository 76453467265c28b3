#include "common/ExtendedRounding.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace extended {

namespace {

// A GCC and Clang extension; every compiler the program is built with has it.
__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t TopBit = std::uint64_t(1) << 63;

// Rounds s * 2^exponent, s in [2^126, 2^128), to 64 significant bits, ties
// to even. The 62 or more dropped bits below the rounding bit only tell
// whether anything lies beyond it, so callers may fold lost bits into bit 0.
inline Value roundWide(u128 s, int exponent)
{
    if (!(s >> 127)) {
        s <<= 1;
        --exponent;
    }
    auto q = static_cast<std::uint64_t>(s >> 64);
    const auto rest = static_cast<std::uint64_t>(s);
    exponent += 64;
    if (rest > TopBit || (rest == TopBit && (q & 1))) {
        if (++q == 0) {
            q = TopBit;
            ++exponent;
        }
    }
    return {q, exponent};
}

inline Value fromDoubleBits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0) {
        if (fraction == 0)
            return {};
        const int shift = __builtin_clzll(fraction);
        return {fraction << shift, -1074 - shift};
    }
    return {(fraction | (std::uint64_t(1) << 52)) << 11, biased - 1075 - 11};
}

inline Value multiplyValues(Value a, Value b)
{
    if (a.significand == 0 || b.significand == 0)
        return {};
    return roundWide(u128(a.significand) * b.significand, a.exponent + b.exponent);
}

inline Value addValues(Value a, Value b)
{
    if (a.significand == 0)
        return b;
    if (b.significand == 0)
        return a;
    if (a.exponent < b.exponent)
        std::swap(a, b);
    // Below half a unit in the larger operand's last place, the smaller one
    // can neither round it up nor make a tie.
    const int distance = a.exponent - b.exponent;
    if (distance > 64)
        return a;
    // The larger operand sits at bit 126, leaving 63 bits below its last kept
    // bit, so the rounding bit of the sum is always exact; only at a distance
    // of 64 does one bit of the smaller operand fall off, and then it only
    // decides a tie.
    u128 sum = u128(a.significand) << 63;
    if (distance < 64) {
        sum += u128(b.significand) << (63 - distance);
    } else {
        sum += b.significand >> 1;
        sum |= b.significand & 1;
    }
    return roundWide(sum, a.exponent - 63);
}

inline Value divideValues(Value a, Value b)
{
    if (a.significand == 0)
        return {};
    // Placing the dividend so that the quotient has exactly 64 bits; the
    // remainder then settles the rounding. Two 64-bit significands never
    // divide to an exact tie (the odd 2q+1, above 2^64, would have to divide
    // the dividend's odd part), so there is no even case to settle.
    const int shift = a.significand >= b.significand ? 63 : 64;
    const u128 dividend = u128(a.significand) << shift;
    auto q = static_cast<std::uint64_t>(dividend / b.significand);
    const u128 twiceRest = (dividend - u128(q) * b.significand) << 1;
    int exponent = a.exponent - b.exponent - shift;
    if (twiceRest > b.significand) {
        if (++q == 0) {
            q = TopBit;
            ++exponent;
        }
    }
    return {q, exponent};
}

inline Value truncateValue(Value v)
{
    if (v.significand == 0 || v.exponent >= 0)
        return v;
    if (v.exponent <= -64)
        return {};
    const int fractionBits = -v.exponent;
    return {(v.significand >> fractionBits) << fractionBits, v.exponent};
}

// Below 2^-1022 fewer bits are kept: the last one is always worth 2^-1074.
double subnormalToDouble(Value v)
{
    const int drop = -1074 - v.exponent;
    if (drop > 64)
        return 0.0;
    const u128 s = v.significand;
    auto q = static_cast<std::uint64_t>(s >> drop);
    const u128 rest = s & ((u128(1) << drop) - 1);
    const u128 half = u128(1) << (drop - 1);
    if (rest > half || (rest == half && (q & 1)))
        ++q;
    // A carry to 2^52 is the smallest normal number's bit pattern.
    double d;
    std::memcpy(&d, &q, sizeof d);
    return d;
}

inline double valueToDouble(Value v)
{
    if (v.significand == 0)
        return 0.0;
    const int top = v.exponent + 63;
    if (top > 1023)
        return HUGE_VAL;
    if (top < -1022)
        return subnormalToDouble(v);
    auto q = v.significand >> 11;
    const std::uint64_t rest = v.significand & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (q & 1)))
        ++q;
    // Adding the rounded significand (implicit bit included) to the exponent
    // field carries a rounding overflow into the exponent, up to infinity.
    const std::uint64_t bits = q + (std::uint64_t(top + 1022) << 52);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

} // namespace

Value fromDouble(double x) { return fromDoubleBits(x); }
Value multiply(Value a, Value b) { return multiplyValues(a, b); }
Value add(Value a, Value b) { return addValues(a, b); }
Value divide(Value a, Value b) { return divideValues(a, b); }
Value truncate(Value v) { return truncateValue(v); }
double toDouble(Value v) { return valueToDouble(v); }

double decimalScale(int digits)
{
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int last = sizeof exact / sizeof exact[0] - 1;
    if (digits <= last)
        return exact[digits < 0 ? 0 : digits];
    double scale = exact[last];
    for (int i = last; i < digits; ++i)
        scale *= 10.0;
    return scale;
}

double roundScaled(double x, double scale)
{
    if (!std::isfinite(x) || !std::isfinite(scale))
        return std::trunc(x * scale + 0.5) / scale;
    const Value f = fromDoubleBits(scale);
    const Value half{TopBit, -64};
    const Value y = addValues(multiplyValues(fromDoubleBits(x), f), half);
    return valueToDouble(divideValues(truncateValue(y), f));
}

#if LDBL_MANT_DIG == 64
double roundScaledNative(double x, double scale)
{
    const long double f = scale;
    const long double y = static_cast<long double>(x) * f + 0.5L;
    return static_cast<double>(truncl(y) / f);
}
#endif

} // namespace extended
