#include "common/ExtendedRounding.h"

#include <QtTest>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using extended::Value;

// Needed so QTest::addColumn<Value> and QFETCH can carry Value through the data tables.
Q_DECLARE_METATYPE(Value)

namespace {

// The highest significand bit; a normalized significand has it set, so value(Top, -63) is exactly
// 1.0.
constexpr quint64 Top = quint64(1) << 63;

Value value(quint64 significand, int exponent) { return Value{significand, exponent}; }

// Both fields in full, so a result off by one in the last bit shows.
QString describe(Value v)
{
    // The significand is padded to 16 hex digits, so results that differ in one bit give different
    // strings.
    return QStringLiteral("0x%1p%2").arg(v.significand, 16, 16, QLatin1Char('0')).arg(v.exponent);
}

QString bitsOf(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Shows the raw bits and 17 significant digits. That is enough to tell any two doubles apart,
    // including signed zeros and NaNs, which compare unequal as numbers.
    return QStringLiteral("%1 (%2)").arg(bits, 16, 16, QLatin1Char('0')).arg(d, 0, 'g', 17);
}

// The scale as amounts have always been scaled: one multiplication per digit.
double runningProduct(int digits)
{
    // For digits ≤ 0 the loop never runs and the result is 1.0. Past 10^308 the product overflows
    // to infinity. decimalScale must reproduce both cases.
    double scale = 1.0;
    for (int i = 0; i < digits; ++i)
        scale *= 10.0;
    return scale;
}

#if LDBL_MANT_DIG == 64

// Exact, because a 64-bit significand fits the 64-bit long double mantissa and the tested
// exponents stay far inside its range.
long double toHardware(Value v) { return std::ldexp(static_cast<long double>(v.significand), v.exponent); }

Value fromHardware(long double x)
{
    // Zero has no top bit to normalize, so it is returned as a default Value.
    if (x == 0)
        return {};
    int exponent = 0;
    const long double fraction = std::frexp(x, &exponent);
    // frexp gives a fraction in [0.5, 1). Scaling it by 2^64 gives an integer significand in
    // [2^63, 2^64), with exponent reduced by 64 to keep the value. For example, 1.0 is 0.5·2^1,
    // which becomes (Top, -63).
    return {static_cast<quint64>(std::ldexp(fraction, 64)), exponent - 64};
}

// Significands with a random number of trailing zeros, so that exact results
// and exact ties turn up as often as ordinary roundings.
class ValueSource
{
public:
    explicit ValueSource(quint64 seed) : rng(seed) {}

    quint64 significand()
    {
        // Setting Top keeps every generated significand normalized.
        const quint64 raw = rng() | Top;
        const unsigned zeros = rng() % 64;
        // Shifting right and then left by the same amount clears the low `zeros` bits but keeps
        // the top bit, because zeros is at most 63.
        return zeros == 0 ? raw : (raw >> zeros) << zeros;
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    Value next(int lowExponent, int highExponent) { return {significand(), between(lowExponent, highExponent)}; }

    std::mt19937_64 rng;
};

// A magnitude to round together with the number of decimals to keep, which may be negative or very
// large.
struct Amount
{
    double x;
    int digits;
};

// The double a user gets for "whole.fraction5" with the fraction written in
// exactly `decimals` digits.
double typedHalf(long long whole, int decimals, long long fraction)
{
    // For example, whole=12, decimals=4 and fraction=3456 gives "12.34565". With fraction=3 the
    // %0*lld pads it to "0003", giving "12.00035".
    char text[64];
    if (decimals == 0)
        std::snprintf(text, sizeof text, "%lld.5", whole);
    else
        std::snprintf(text, sizeof text, "%lld.%0*lld5", whole, decimals, fraction);
    return std::strtod(text, nullptr);
}

// Amounts the way they reach the rounding: random sums, the doubles nearest to
// decimal texts ending in a 5 one place past the kept decimals, neighbours of
// exact halves, powers of ten, the far ends of the double range.
std::vector<Amount> amounts(const QString &kind)
{
    // A fixed seed makes every kind produce the same cases on each run.
    std::mt19937_64 rng(20240611);
    std::uniform_int_distribution<int> usualDigits(0, 6);
    std::vector<Amount> out;
    // Adds x and `steps` neighbouring doubles on each side, so 1 + 2·steps entries. This catches
    // roundings that flip just off an exact or typed tie.
    auto withNeighbours = [&](double x, int digits, int steps) {
        out.push_back({x, digits});
        double below = x, above = x;
        for (int i = 0; i < steps; ++i) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
            out.push_back({below, digits});
            out.push_back({above, digits});
        }
    };
    if (kind == QLatin1String("random amounts")) {
        std::uniform_real_distribution<double> uniform(0.0, 1e15);
        std::uniform_real_distribution<double> magnitude(-8.0, 15.0);
        // 120000 entries: half spread uniformly up to 1e15, half spread log-uniformly from 1e-8 to
        // 1e15.
        for (int i = 0; i < 60000; ++i) {
            out.push_back({uniform(rng), usualDigits(rng)});
            out.push_back({std::pow(10.0, magnitude(rng)), usualDigits(rng)});
        }
    } else if (kind == QLatin1String("near halves")) {
        for (int i = 0; i < 12000; ++i) {
            const int digits = usualDigits(rng);
            const double scale = extended::decimalScale(digits);
            // Keeps k / scale below 1e15. Odd i instead uses small k, so the low-magnitude halves
            // are covered densely.
            const long long limit = static_cast<long long>(1e15 / scale);
            const long long k = std::uniform_int_distribution<long long>(0, i % 2 ? 100000 : limit)(rng);
            // (k + 0.5) / scale lies halfway between two amounts with `digits` decimals. The
            // division usually leaves it just off the exact half.
            withNeighbours((k + 0.5) / scale, digits, 4);
        }
    } else if (kind == QLatin1String("typed decimals")) {
        // Hand-picked values with a 5 in the fifth decimal place, rounded at 4 decimals. They
        // include a carry into the whole part (1.99995) and a value near 1e12.
        for (double x : {12.34565, 2.00005, 1.00005, 0.00035, 0.00095, 0.00005, 1.99995, 999999999999.99995})
            withNeighbours(x, 4, 3);
        for (int i = 0; i < 25000; ++i) {
            const int digits = usualDigits(rng);
            long long whole = std::uniform_int_distribution<long long>(0, i % 2 ? 1000 : 100000000000LL)(rng);
            long long fraction = std::uniform_int_distribution<long long>(0, 999999)(rng);
            long long power = 1;
            for (int d = 0; d < digits; ++d)
                power *= 10;
            // Limits the fraction to `digits` digits. For digits 0, power is 1, so the fraction
            // becomes 0, which typedHalf ignores anyway.
            fraction %= power;
            const double x = typedHalf(whole, digits, fraction);
            withNeighbours(x, digits, 2);
        }
    } else if (kind == QLatin1String("powers of ten")) {
        for (int p = -25; p <= 25; ++p) {
            char text[16];
            // The powers are parsed from text, so each one is the double nearest to 10^p rather
            // than a computed product.
            std::snprintf(text, sizeof text, "1e%d", p);
            for (int digits = -2; digits <= 30; ++digits)
                withNeighbours(std::strtod(text, nullptr), digits, 3);
        }
    } else if (kind == QLatin1String("many digits")) {
        std::uniform_real_distribution<double> magnitude(-12.0, 15.0);
        std::uniform_int_distribution<int> manyDigits(7, 30);
        for (int i = 0; i < 40000; ++i)
            out.push_back({std::pow(10.0, magnitude(rng)), manyDigits(rng)});
    } else if (kind == QLatin1String("far ends")) {
        // Signed zeros, the smallest subnormal and normal, the 2^53 and 2^64 boundaries, DBL_MAX,
        // infinity and NaN. These are rounded at digit counts below zero and past the double
        // exponent range.
        const double ends[] = {0.0, -0.0, DBL_TRUE_MIN, DBL_MIN, 1e-300, 0.5, 1.0,
                               0x1p52, 0x1p53, 0x1p63, 0x1p64, 0x1p65, 1e300, DBL_MAX,
                               HUGE_VAL, std::nan("")};
        for (double x : ends)
            for (int digits : {-1, 0, 1, 4, 6, 15, 22, 23, 30, 308, 309, 400})
                withNeighbours(x, digits, std::isfinite(x) && x > 0 ? 2 : 0);
    }
    return out;
}

#endif

} // namespace

class TestExtendedRounding : public QObject
{
    Q_OBJECT

private slots:
    void decimalScale();
    void fromDouble_data();
    void fromDouble();
    void roundTrip();
    void arithmetic_data();
    void arithmetic();
    void truncate_data();
    void truncate();
    void toDouble_data();
    void toDouble();

    void operationsMatchHardware_data();
    void operationsMatchHardware();
    void roundingMatchesHardware_data();
    void roundingMatchesHardware();
};

void TestExtendedRounding::decimalScale()
{
    // Covers negative digit counts and counts past the overflow at 309, where both sides must give
    // the same bits as the running product.
    for (int digits = -3; digits <= 330; ++digits)
        QCOMPARE(bitsOf(extended::decimalScale(digits)), bitsOf(runningProduct(digits)));
}

void TestExtendedRounding::fromDouble_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<Value>("expected");
    QTest::newRow("one") << 1.0 << value(Top, -63);
    QTest::newRow("sign dropped") << -2.0 << value(Top, -62);
    QTest::newRow("zero") << 0.0 << value(0, 0);
    QTest::newRow("negative zero") << -0.0 << value(0, 0);
    // 0.1 is 0x1.999999999999Ap-4. Shifting its 53-bit mantissa left by 11 gives
    // 0xCCCCCCCCCCCCD000, and the exponent is -4 - 63 = -67. The low 11 bits stay zero.
    QTest::newRow("tenth") << 0.1 << value(0xCCCCCCCCCCCCD000, -67);
    QTest::newRow("largest") << DBL_MAX << value(0xFFFFFFFFFFFFF800, 960);
    QTest::newRow("smallest normal") << DBL_MIN << value(Top, -1085);
    // 2^63 · 2^-1137 = 2^-1074. Subnormal inputs are normalized too, not kept with leading zeros.
    QTest::newRow("smallest subnormal") << DBL_TRUE_MIN << value(Top, -1137);
    // 7·2^-1074 becomes 0xE << 60 = 7·2^61 at exponent -1135.
    QTest::newRow("subnormal, three bits") << 0x0.0000000000007p-1022 << value(0xE000000000000000, -1135);
}

void TestExtendedRounding::fromDouble()
{
    QFETCH(double, x);
    QFETCH(Value, expected);
    QCOMPARE(describe(extended::fromDouble(x)), describe(expected));
}

// Every finite double, subnormals included, comes back unchanged.
void TestExtendedRounding::roundTrip()
{
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Clearing bit 63 drops the sign. Every fourth draw also clears the exponent field, giving
        // a subnormal or zero. Infinities and NaNs are skipped below.
        quint64 bits = rng() & ~(quint64(1) << 63);
        if (i % 4 == 0)
            bits &= (quint64(1) << 52) - 1; // subnormal
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x))
            continue;
        const double back = extended::toDouble(extended::fromDouble(x));
        if (std::memcmp(&back, &x, sizeof x) != 0)
            QCOMPARE(bitsOf(back), bitsOf(x));
    }
}

void TestExtendedRounding::arithmetic_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Value>("a");
    QTest::addColumn<Value>("b");
    QTest::addColumn<Value>("expected");
    // 3·2^62 · 2^-63 = 1.5.
    const Value oneAndAHalf = value(3 * (Top >> 1), -63);
    QTest::newRow("product exact") << "*" << oneAndAHalf << oneAndAHalf << value(9 * (Top >> 3), -62);
    // (2^63+1)·3·2^62 keeps 3·2^62+1 with exactly half a unit left over. That result is odd, so it
    // rounds up to +2.
    QTest::newRow("product tie goes up to even")
        << "*" << value(Top + 1, -63) << oneAndAHalf << value(3 * (Top >> 1) + 2, -63);
    QTest::newRow("product tie stays on even")
        << "*" << value(Top + 3, -63) << oneAndAHalf << value(3 * (Top >> 1) + 4, -63);
    // (2^64-1)^2 = 2^128 - 2^65 + 1. The high 64 bits are 2^64-2, and the remainder 1 is far below
    // half a unit.
    QTest::newRow("product of the largest significands")
        << "*" << value(~quint64(0), -63) << value(~quint64(0), -63) << value(~quint64(0) - 1, -62);
    QTest::newRow("product with zero") << "*" << value(0, 0) << value(Top, 10) << value(0, 0);

    QTest::newRow("sum of halves") << "+" << value(Top, -64) << value(Top, -64) << value(Top, -63);
    // 2^-64 is exactly half a unit of 1.0 at this precision, and the even significand Top stays.
    QTest::newRow("sum tie stays on even") << "+" << value(Top, -63) << value(Top, -127) << value(Top, -63);
    QTest::newRow("sum tie goes up to even") << "+" << value(Top + 1, -63) << value(Top, -127) << value(Top + 2, -63);
    QTest::newRow("sum just above the tie") << "+" << value(Top, -63) << value(Top + 1, -127) << value(Top + 1, -63);
    // Half a unit added to an all-ones significand rounds up. This overflows to 2^64, which
    // renormalizes to Top with exponent -62.
    QTest::newRow("sum carries into the exponent")
        << "+" << value(~quint64(0), -63) << value(Top, -127) << value(Top, -62);
    // (2^64-1)·2^-128 is just under 2^-64, so it stays below the tie and does not round up.
    QTest::newRow("sum with a term just under half a unit")
        << "+" << value(Top + 1, -63) << value(~quint64(0), -128) << value(Top + 1, -63);
    QTest::newRow("sum with a term far below") << "+" << value(Top, -63) << value(~quint64(0), -400) << value(Top, -63);
    QTest::newRow("sum with zero") << "+" << value(Top + 5, 3) << value(0, 0) << value(Top + 5, 3);
    QTest::newRow("one and a half") << "+" << value(Top, -63) << value(Top, -64) << oneAndAHalf;

    QTest::newRow("third rounds up") << "/" << value(Top, -63) << value(3 * (Top >> 1), -62)
                                     << value(0xAAAAAAAAAAAAAAAB, -65);
    QTest::newRow("two thirds") << "/" << value(Top, -62) << value(3 * (Top >> 1), -62)
                                << value(0xAAAAAAAAAAAAAAAB, -64);
    // 5·2^61·2^-60 = 10, so this is 1/10 rounded to 64 bits.
    QTest::newRow("tenth") << "/" << value(Top, -63) << value(5 * (Top >> 2), -60) << value(0xCCCCCCCCCCCCCCCD, -67);
    QTest::newRow("1.2345") << "/" << extended::fromDouble(12345) << extended::fromDouble(1e4)
                            << value(0x9E04189374BC6A7F, -63);
    QTest::newRow("exact quotient") << "/" << extended::fromDouble(25) << extended::fromDouble(10)
                                    << extended::fromDouble(2.5);
    QTest::newRow("zero divided") << "/" << value(0, 0) << value(Top, 0) << value(0, 0);
}

void TestExtendedRounding::arithmetic()
{
    QFETCH(QString, operation);
    QFETCH(Value, a);
    QFETCH(Value, b);
    QFETCH(Value, expected);
    if (operation == QLatin1String("/")) {
        QCOMPARE(describe(extended::divide(a, b)), describe(expected));
        return;
    }
    // Multiply and add are also checked with operands swapped. Division is checked once because it
    // is not commutative.
    const auto apply = operation == QLatin1String("*") ? extended::multiply : extended::add;
    QCOMPARE(describe(apply(a, b)), describe(expected));
    QCOMPARE(describe(apply(b, a)), describe(expected));
}

void TestExtendedRounding::truncate_data()
{
    QTest::addColumn<Value>("v");
    QTest::addColumn<Value>("expected");
    QTest::newRow("2.75") << extended::fromDouble(2.75) << extended::fromDouble(2);
    QTest::newRow("just below one") << value(~quint64(0), -64) << value(0, 0);
    QTest::newRow("one") << value(Top, -63) << value(Top, -63);
    // At exponent -1 the lowest bit is worth one half, so truncation clears only that bit.
    QTest::newRow("last bit a half") << value(~quint64(0), -1) << value(~quint64(0) - 1, -1);
    QTest::newRow("already whole") << value(~quint64(0), 0) << value(~quint64(0), 0);
    QTest::newRow("beyond 2^64") << value(Top + 1, 40) << value(Top + 1, 40);
    QTest::newRow("tiny") << value(Top, -2000) << value(0, 0);
}

void TestExtendedRounding::truncate()
{
    QFETCH(Value, v);
    QFETCH(Value, expected);
    QCOMPARE(describe(extended::truncate(v)), describe(expected));
}

void TestExtendedRounding::toDouble_data()
{
    QTest::addColumn<Value>("v");
    QTest::addColumn<double>("expected");
    // Converting to a double drops 11 bits, so 0x400 is exactly half a unit. The kept last bit is
    // 0, so the value stays at 1.0.
    QTest::newRow("tie stays on even") << value(Top + 0x400, -63) << 1.0;
    // The kept last bit (0x800) is odd, so the tie rounds up to Top + 0x1000, which is 1 + 2^-51.
    QTest::newRow("tie goes up to even") << value(Top + 0xC00, -63) << 0x1.0000000000002p0;
    QTest::newRow("just below the tie") << value(Top + 0x3FF, -63) << 1.0;
    QTest::newRow("carry into the exponent") << value(~quint64(0), -63) << 2.0;
    QTest::newRow("largest") << value(0xFFFFFFFFFFFFF800, 960) << DBL_MAX;
    // The DBL_MAX significand plus half a unit ties with an odd last bit. Rounding up overflows to
    // infinity.
    QTest::newRow("rounds past the largest") << value(0xFFFFFFFFFFFFFC00, 960) << HUGE_VAL;
    QTest::newRow("beyond the range") << value(Top, 961) << HUGE_VAL;
    QTest::newRow("rounds up to the smallest normal") << value(~quint64(0), -1086) << DBL_MIN;
    // 1.25·2^-1073 is 2.5 units of 2^-1074. The tie goes to the even count, 2.
    QTest::newRow("subnormal tie stays on even") << value(Top + (Top >> 2), -1136) << 0x0.0000000000002p-1022;
    QTest::newRow("smallest subnormal") << value(Top, -1137) << DBL_TRUE_MIN;
    // 2^-1075 is half the smallest subnormal. The tie goes to the even neighbour, zero.
    QTest::newRow("half the smallest goes to zero") << value(Top, -1138) << 0.0;
    QTest::newRow("above half the smallest") << value(Top + 1, -1138) << DBL_TRUE_MIN;
    QTest::newRow("far below") << value(~quint64(0), -1200) << 0.0;
    QTest::newRow("zero") << value(0, 0) << 0.0;
}

void TestExtendedRounding::toDouble()
{
    QFETCH(Value, v);
    QFETCH(double, expected);
    QCOMPARE(bitsOf(extended::toDouble(v)), bitsOf(expected));
}

void TestExtendedRounding::operationsMatchHardware_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : {"multiply", "add", "divide", "truncate", "to double"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

void TestExtendedRounding::operationsMatchHardware()
{
#if LDBL_MANT_DIG == 64
    QFETCH(QString, operation);
    // Seeding from the row name gives each operation its own stream of draws.
    ValueSource source(qHash(operation));
    for (int i = 0; i < 30000; ++i) {
        if (operation == QLatin1String("to double")) {
            // Around the subnormal range, the overflow edge and ordinary amounts.
            static const int ranges[][2] = {{-1150, -1070}, {-1100, -1080}, {950, 970}, {-100, 100}};
            const auto &range = ranges[i % 4];
            Value v = source.next(range[0], range[1]);
            // For every third draw, the low 12 bits are set to 0x3FF, 0x400 or 0x401. This puts
            // the value just below, on, or just above the halfway point of a normal conversion,
            // with an even kept bit.
            if (i % 3 == 0)
                v.significand = (v.significand & ~quint64(0xFFF)) | (0x3FF + source.between(0, 2));
            const double soft = extended::toDouble(v);
            const double hard = static_cast<double>(toHardware(v));
            if (std::memcmp(&soft, &hard, sizeof soft) != 0)
                QCOMPARE(bitsOf(soft) + QLatin1String(" from ") + describe(v), bitsOf(hard) + QLatin1String(" from ") + describe(v));
            continue;
        }
        const Value a = source.next(-80, 80);
        // b lies within 140 binary places of a. Sums therefore range from fully overlapping terms
        // to terms far below the 64-bit result.
        const Value b = source.next(a.exponent - 140, a.exponent + 140);
        Value soft;
        long double hard = 0;
        if (operation == QLatin1String("multiply")) {
            soft = extended::multiply(a, b);
            hard = toHardware(a) * toHardware(b);
        } else if (operation == QLatin1String("add")) {
            soft = extended::add(a, b);
            hard = toHardware(a) + toHardware(b);
        } else if (operation == QLatin1String("divide")) {
            soft = extended::divide(a, b);
            hard = toHardware(a) / toHardware(b);
        } else {
            soft = extended::truncate(a);
            hard = std::trunc(toHardware(a));
        }
        // The hardware result is normalized through fromHardware, so both sides are compared in
        // the same (significand, exponent) form.
        if (soft.significand != fromHardware(hard).significand || soft.exponent != fromHardware(hard).exponent)
            QCOMPARE(describe(soft) + QLatin1String(" from ") + describe(a) + QLatin1String(", ") + describe(b),
                     describe(fromHardware(hard)) + QLatin1String(" from ") + describe(a) + QLatin1String(", ")
                         + describe(b));
    }
#else
    QSKIP("long double is not the 80-bit extended format here");
#endif
}

void TestExtendedRounding::roundingMatchesHardware_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"random amounts", "near halves", "typed decimals", "powers of ten", "many digits", "far ends"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestExtendedRounding::roundingMatchesHardware()
{
#if LDBL_MANT_DIG == 64
    QFETCH(QString, kind);
    const std::vector<Amount> cases = amounts(kind);
    // amounts returns an empty list for an unknown kind. This guard stops a misspelled row from
    // passing with no cases.
    QVERIFY(cases.size() > 100);
    for (const Amount &c : cases) {
        const double scale = extended::decimalScale(c.digits);
        // Only magnitudes are rounded here, so negative inputs, including -0.0, are folded to
        // positive.
        const double x = std::fabs(c.x);
        const double soft = extended::roundScaled(x, scale);
        const double hard = extended::roundScaledNative(x, scale);
        if (std::memcmp(&soft, &hard, sizeof soft) != 0)
            QCOMPARE(bitsOf(soft) + QStringLiteral(" for %1 at %2").arg(x, 0, 'a').arg(c.digits),
                     bitsOf(hard) + QStringLiteral(" for %1 at %2").arg(x, 0, 'a').arg(c.digits));
    }
#else
    QSKIP("long double is not the 80-bit extended format here");
#endif
}

// Runs the tests without creating a QApplication, because none of them need an event loop.
QTEST_APPLESS_MAIN(TestExtendedRounding)
#include "tst_extendedrounding.moc"
