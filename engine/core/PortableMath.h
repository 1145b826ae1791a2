#pragma once
// Sine, cosine, arc tangent, exponential and logarithm that give the same bits on every
// processor and compiler. The C library's versions differ between x86-64 and aarch64 in the last
// bit (each is tuned for its processor, some with fused multiply-adds), and a ragdoll fight
// magnifies one bit into another outcome within seconds, so everything that feeds the simulation
// or the game's state uses these instead. They are made only of +, -, *, / and sqrt on doubles,
// which IEEE 754 rounds exactly on every target, and the build keeps the compiler from fusing
// them (-ffp-contract=off). Accuracy: within one float ulp of the true value for the arguments a
// game meets (angles up to about a million radians).
//
// Box2D calls the same functions through the patch the build applies to it.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tw::Mathf {

namespace PortableDetail {

inline constexpr double kPiD = 3.14159265358979323846;
inline constexpr double kHalfPiD = 1.57079632679489661923;
inline constexpr double kLn2D = 0.69314718055994530942;

// Nearest integer to v, ties away from zero; plain arithmetic, |v| < 2^52.
inline double RoundNear(double v) {
    return std::trunc(v < 0 ? v - 0.5 : v + 0.5);
}

// v * 2^k for an integer k within double's normal exponents, exact.
inline double Scale2(double v, int k) {
    return v * std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

// sin and cos of r, |r| <= pi/4, by their Taylor series: the first left out is below 1e-11 of
// the value, far below a float ulp.
inline double SinSeries(double r) {
    const double r2 = r * r;
    double p = 1.0 / 39916800.0;  // 1/11!
    p = p * -r2 + 1.0 / 362880.0;
    p = p * -r2 + 1.0 / 5040.0;
    p = p * -r2 + 1.0 / 120.0;
    p = p * -r2 + 1.0 / 6.0;
    p = p * -r2 + 1.0;
    return r * p;
}
inline double CosSeries(double r) {
    const double r2 = r * r;
    double p = 1.0 / 479001600.0;  // 1/12!
    p = p * -r2 + 1.0 / 3628800.0;
    p = p * -r2 + 1.0 / 40320.0;
    p = p * -r2 + 1.0 / 720.0;
    p = p * -r2 + 1.0 / 24.0;
    p = p * -r2 + 0.5;
    p = p * -r2 + 1.0;
    return p;
}

// x reduced to r in [-pi/4, pi/4] and the quadrant q, x = q * pi/2 + r. pi/2 in three parts
// (fdlibm's split), so that q * part is exact for the quadrants a game reaches.
inline double ReduceQuadrant(double x, int64_t& q) {
    if (std::fabs(x) <= kPiD / 4) {  // most angles a body turns through
        q = 0;
        return x;
    }
    constexpr double kPio2_1 = 1.57079632673412561417e+00;
    constexpr double kPio2_2 = 6.07710050630396597660e-11;
    constexpr double kPio2_3 = 2.02226624871116645580e-21;
    const double k = RoundNear(x * (2.0 / kPiD));
    q = static_cast<int64_t>(k);
    return ((x - k * kPio2_1) - k * kPio2_2) - k * kPio2_3;
}

// sin x and cos x with one reduction.
inline void SinCosD(double x, double& s, double& c) {
    int64_t q = 0;
    const double r = ReduceQuadrant(x, q);
    const double sr = SinSeries(r), cr = CosSeries(r);
    switch (static_cast<int>(q & 3)) {
        case 0:
            s = sr, c = cr;
            break;
        case 1:
            s = cr, c = -sr;
            break;
        case 2:
            s = -sr, c = -cr;
            break;
        default:
            s = -cr, c = sr;
            break;
    }
}

inline double SinD(double x, bool cosine) {
    int64_t q = 0;
    const double r = ReduceQuadrant(x, q);
    const int quadrant = static_cast<int>((q + (cosine ? 1 : 0)) & 3);
    switch (quadrant) {
        case 0:
            return SinSeries(r);
        case 1:
            return CosSeries(r);
        case 2:
            return -SinSeries(r);
        default:
            return -CosSeries(r);
    }
}

// atan(t) for 0 <= t <= 1: shifted by pi/4 down to |u| <= tan(pi/8), halved once more
// (atan u = 2 atan(u / (1 + sqrt(1 + u^2)))), then the series.
inline double AtanUnit(double t) {
    double base = 0;
    if (t > 0.41421356237309503) {
        t = (t - 1) / (t + 1);
        base = kPiD / 4;
    }
    const double v = t / (1 + std::sqrt(1 + t * t));
    const double v2 = v * v;
    double p = 1.0 / 25;
    for (int n = 11; n >= 0; --n)
        p = p * -v2 + 1.0 / (2 * n + 1);
    return base + 2 * (v * p);
}

// e^x for finite x, overflow and underflow left to the double range.
inline double ExpD(double x) {
    if (x > 709) return std::numeric_limits<double>::infinity();
    if (x < -745) return 0;
    constexpr double kLn2Hi = 6.93147180369123816490e-01;
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    const double k = RoundNear(x / kLn2D);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2
    double p = 1.0 / 87178291200.0;                  // 1/14!
    constexpr double kInvFact[] = {1.0 / 6227020800.0,
                                   1.0 / 479001600.0,
                                   1.0 / 39916800.0,
                                   1.0 / 3628800.0,
                                   1.0 / 362880.0,
                                   1.0 / 40320.0,
                                   1.0 / 5040.0,
                                   1.0 / 720.0,
                                   1.0 / 120.0,
                                   1.0 / 24.0,
                                   1.0 / 6.0,
                                   0.5,
                                   1.0,
                                   1.0};
    for (double c : kInvFact)
        p = p * r + c;
    // 2^k in two steps, so that k down to -1074 and up to 1023 stays within normal scales.
    const int ki = static_cast<int>(k);
    const int half = ki / 2;
    return Scale2(Scale2(p, half), ki - half);
}

// Natural logarithm of a positive finite x.
inline double LogD(double x) {
    // x = m * 2^e with m in [sqrt(1/2), sqrt(2)); subnormals are lifted first.
    int e = 0;
    if (x < 2.2250738585072014e-308) {
        x *= 18014398509481984.0;  // 2^54
        e -= 54;
    }
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    e += static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    double m = std::bit_cast<double>((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
    if (m > 1.4142135623730951) {
        m /= 2;
        ++e;
    }
    // log m = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.1716
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    double p = 1.0 / 23;
    for (int n = 10; n >= 0; --n)
        p = p * s2 + 1.0 / (2 * n + 1);
    constexpr double kLn2Hi = 6.93147180369123816490e-01;
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    return e * kLn2Hi + (2 * (s * p) + e * kLn2Lo);
}

}  // namespace PortableDetail

inline float Sin(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return x;  // keeps the sign of zero
    return static_cast<float>(PortableDetail::SinD(x, false));
}
inline float Cos(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(PortableDetail::SinD(x, true));
}

// Both at once, as a rotation needs them: the same bits as Sin(x) and Cos(x), for half the work.
inline void SinCos(float x, float& s, float& c) {
    if (!std::isfinite(x)) {
        s = c = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    double sd, cd;
    PortableDetail::SinCosD(x, sd, cd);
    s = x == 0 ? x : static_cast<float>(sd);
    c = static_cast<float>(cd);
}

// The angle of (x, y) in (-pi, pi], with the C library's results for zeros and infinities.
inline float Atan2(float y, float x) {
    using namespace PortableDetail;
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const double ax = std::fabs(static_cast<double>(x));
    const double ay = std::fabs(static_cast<double>(y));
    double a;
    if (ay == 0) {
        a = 0;
    } else if (ax == 0) {
        a = kHalfPiD;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        a = kPiD / 4;
    } else if (ay <= ax) {
        a = AtanUnit(ay / ax);
    } else {
        a = kHalfPiD - AtanUnit(ax / ay);
    }
    if (std::signbit(x)) a = kPiD - a;
    return static_cast<float>(std::signbit(y) ? -a : a);
}

// acos of x in [-1, 1] (NaN outside).
inline float Acos(float x) {
    if (!(x >= -1 && x <= 1)) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    const double s = std::sqrt((1 - d) * (1 + d));
    return Atan2(static_cast<float>(s), x);
}

inline float Exp(float x) {
    if (std::isnan(x)) return x;
    return static_cast<float>(PortableDetail::ExpD(x));
}
inline float Exp2(float x) {
    if (std::isnan(x)) return x;
    return static_cast<float>(PortableDetail::ExpD(static_cast<double>(x) * PortableDetail::kLn2D));
}

// Natural and base-2 logarithms: -inf at 0, NaN below.
inline float Log(float x) {
    if (std::isnan(x) || x < 0) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<float>::infinity();
    if (std::isinf(x)) return x;
    return static_cast<float>(PortableDetail::LogD(x));
}
inline float Log2(float x) {
    if (std::isnan(x) || x < 0) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<float>::infinity();
    if (std::isinf(x)) return x;
    return static_cast<float>(PortableDetail::LogD(x) / PortableDetail::kLn2D);
}

// base^e. A negative base takes an integer exponent only (NaN otherwise), as with std::pow.
inline float Pow(float base, float e) {
    using namespace PortableDetail;
    if (e == 0) return 1;
    if (std::isnan(base) || std::isnan(e)) return std::numeric_limits<float>::quiet_NaN();
    const bool integer = std::isfinite(e) && std::trunc(e) == e;
    const bool odd = integer && std::fabs(std::fmod(e, 2.f)) == 1;
    if (base < 0 && !integer) return std::numeric_limits<float>::quiet_NaN();
    const double b = std::fabs(static_cast<double>(base));
    double r;
    if (b == 0) {
        r = e > 0 ? 0 : std::numeric_limits<double>::infinity();
    } else if (std::isinf(b)) {
        r = e > 0 ? std::numeric_limits<double>::infinity() : 0;
    } else if (integer && std::fabs(e) <= 32) {
        // Small whole powers by repeated squaring: exact to double rounding, and the eases'
        // squares and cubes stay what they were.
        uint32_t n = static_cast<uint32_t>(std::fabs(e));
        double acc = 1, sq = b;
        while (n) {
            if (n & 1) acc *= sq;
            sq *= sq;
            n >>= 1;
        }
        r = e < 0 ? 1 / acc : acc;
    } else {
        r = ExpD(e * LogD(b));
    }
    return static_cast<float>(base < 0 && odd ? -r : r);
}

}  // namespace tw::Mathf
