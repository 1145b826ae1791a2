// The portable sine, cosine, arc tangent, exponential, logarithm and power: within a float ulp of
// the true value (the C library's double functions, rounded to float, stand in for it) over the
// ranges a game meets, and the C library's answers at zeros, infinities and NaN.
#include "engine/core/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace tw {
namespace {

// Distance in float ulps between a float and the double it approximates.
double UlpsFrom(float got, double want) {
    const float rounded = static_cast<float>(want);
    if (got == rounded) return 0;
    const float next = std::nextafter(rounded, got > rounded ? INFINITY : -INFINITY);
    return std::fabs(static_cast<double>(got) - want) /
           std::fabs(static_cast<double>(next) - static_cast<double>(rounded));
}

// A sweep of n + 1 values between lo and hi, offset so that it hits no round number.
template <class F>
void Sweep(float lo, float hi, int n, const F& check) {
    for (int i = 0; i <= n; ++i)
        check(lo + (hi - lo) * (static_cast<float>(i) + 0.318f) / static_cast<float>(n + 1));
}

TEST(PortableMath, SinAndCosAreWithinAnUlpFromTinyAnglesToAMillionRadians) {
    struct Range {
        float lo, hi;
    };
    for (const Range r :
         {Range{-7, 7}, Range{-1e-3f, 1e-3f}, Range{-400, 400}, Range{1e5f, 1e6f}}) {
        SCOPED_TRACE(r.hi);
        Sweep(r.lo, r.hi, 20000, [](float x) {
            ASSERT_LE(UlpsFrom(Mathf::Sin(x), std::sin(static_cast<double>(x))), 1.0) << x;
            ASSERT_LE(UlpsFrom(Mathf::Cos(x), std::cos(static_cast<double>(x))), 1.0) << x;
        });
    }
    // The pair a rotation takes is the same bits as the two apart.
    Sweep(-1000, 1000, 20000, [](float x) {
        float s, c;
        Mathf::SinCos(x, s, c);
        ASSERT_EQ(s, Mathf::Sin(x)) << x;
        ASSERT_EQ(c, Mathf::Cos(x)) << x;
    });
    // Quadrant edges, where the reduction changes sign.
    for (int k = -8; k <= 8; ++k) {
        const float x = static_cast<float>(k) * Mathf::PI / 4;
        EXPECT_LE(UlpsFrom(Mathf::Sin(x), std::sin(static_cast<double>(x))), 1.0) << k;
        EXPECT_LE(UlpsFrom(Mathf::Cos(x), std::cos(static_cast<double>(x))), 1.0) << k;
    }
}

TEST(PortableMath, Atan2CoversEveryQuadrantAndTheCLibrarysSpecialCases) {
    Sweep(-10, 10, 300, [](float y) {
        Sweep(-10, 10, 300, [y](float x) {
            ASSERT_LE(UlpsFrom(Mathf::Atan2(y, x),
                               std::atan2(static_cast<double>(y), static_cast<double>(x))),
                      1.0)
                << y << " " << x;
        });
    });
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[][2] = {{0.f, 0.f}, {-0.f, 0.f},     {0.f, -0.f},    {-0.f, -0.f},
                              {1, 0},     {-1, 0},         {0, -1},        {-0.f, -1},
                              {inf, inf}, {-inf, -inf},    {inf, 3},       {3, -inf},
                              {-3, inf},  {1e-38f, 1e38f}, {1e38f, 1e-38f}};
    for (const auto& c : cases) {
        const float got = Mathf::Atan2(c[0], c[1]);
        const float want = std::atan2(c[0], c[1]);
        EXPECT_EQ(got, want) << c[0] << " " << c[1];
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c[0] << " " << c[1];
    }
    EXPECT_TRUE(std::isnan(Mathf::Atan2(std::nanf(""), 1)));
    Sweep(-1, 1, 2000, [](float x) {
        ASSERT_LE(UlpsFrom(Mathf::Acos(x), std::acos(static_cast<double>(x))), 1.0) << x;
    });
    EXPECT_EQ(Mathf::Acos(1), 0.f);
    EXPECT_EQ(Mathf::Acos(-1), static_cast<float>(M_PI));
    EXPECT_TRUE(std::isnan(Mathf::Acos(1.0001f)));
}

TEST(PortableMath, ExpLogAndPowAreWithinAnUlpAndOverflowLikeTheCLibrary) {
    Sweep(-87, 88, 40000, [](float x) {
        ASSERT_LE(UlpsFrom(Mathf::Exp(x), std::exp(static_cast<double>(x))), 1.0) << x;
        ASSERT_LE(UlpsFrom(Mathf::Exp2(x / 2), std::exp2(static_cast<double>(x / 2))), 1.0) << x;
    });
    // Results that are subnormal floats round like any other double does.
    EXPECT_LE(UlpsFrom(Mathf::Exp(-100), std::exp(-100.0)), 1.0);
    EXPECT_EQ(Mathf::Exp(-200), 0.f);
    EXPECT_EQ(Mathf::Exp(100), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Mathf::Exp(0), 1.f);
    Sweep(1e-6f, 1e6f, 40000, [](float x) {
        ASSERT_LE(UlpsFrom(Mathf::Log(x), std::log(static_cast<double>(x))), 1.0) << x;
        ASSERT_LE(UlpsFrom(Mathf::Log2(x), std::log2(static_cast<double>(x))), 1.0) << x;
    });
    EXPECT_LE(UlpsFrom(Mathf::Log(1e-40f), std::log(static_cast<double>(1e-40f))), 1.0);
    EXPECT_EQ(Mathf::Log(1), 0.f);
    EXPECT_EQ(Mathf::Log2(8), 3.f);
    EXPECT_EQ(Mathf::Log(0), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(Mathf::Log(-1)));

    const float pows[][2] = {{0.3f, 2},        {0.7f, 3},      {2, 10},      {2, -10},
                             {0.98f, 0.0166f}, {0.135f, 0.5f}, {-2, 3},      {-2, 2},
                             {-0.5f, -3},      {10, 38},       {1e-3f, 7.5f}};
    for (const auto& p : pows)
        EXPECT_LE(UlpsFrom(Mathf::Pow(p[0], p[1]),
                           std::pow(static_cast<double>(p[0]), static_cast<double>(p[1]))),
                  1.0)
            << p[0] << "^" << p[1];
    EXPECT_EQ(Mathf::Pow(0.3f, 2), 0.3f * 0.3f);  // whole powers keep the plain products
    EXPECT_EQ(Mathf::Pow(0, 2), 0.f);
    EXPECT_EQ(Mathf::Pow(5, 0), 1.f);
    EXPECT_TRUE(std::isnan(Mathf::Pow(-2, 0.5f)));
}

}  // namespace
}  // namespace tw
