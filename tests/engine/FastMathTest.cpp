// The renderer's own math functions (log10Of, powerOfTen, VectorTanh) against values computed
// here in higher precision, never against the C library's float functions:
//
// - checkpoints: exact values at chosen arguments, summed from the functions' series in 60-digit
//   decimal arithmetic by tools/make_fast_math.py --checkpoints and rounded to double;
// - dense sweeps in ulps over every 61st float (every float with QUORVEL_EXHAUSTIVE_MATH set)
//   against reference functions in double precision below, which sum the Taylor series to
//   convergence (no fitted coefficients; relative error below 1e-13, a millionth of a float
//   ulp), themselves checked against the checkpoints;
// - the values outside the fitted ranges, and that every lane width of the vector tanh gives
//   scalar()'s bits.

#include "engine/dsp/FloatBits.h"
#include "engine/dsp/Log10.h"
#include "engine/dsp/PowerOfTen.h"
#include "engine/dsp/VectorTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace
{
float floatFromBits (std::uint32_t bits) { return FloatBits::from<float> (bits); }
std::uint32_t bitsOf (float x) { return FloatBits::of (x); }

bool sameBits (float a, float b) { return bitsOf (a) == bitsOf (b); }

double powerOfTwo (int k) { return FloatBits::from<double> ((std::uint64_t) (k + 1023) << 52); }

constexpr double ln2 = 0.69314718055994530941723212145817657;
constexpr double ln10 = 2.30258509299404568401799145468436421;

/** log10 (x) for a positive finite x: x = 2^k m with m in [sqrt (1/2), sqrt (2)) (denormals
    scaled up first), ln (m) = 2 atanh (s) with s = (m - 1) / (m + 1), the series summed until
    its terms vanish. */
double referenceLog10 (double x)
{
    int k = 0;

    while (x < 0.70710678118654752)
        x *= 2.0, --k;

    while (x >= 1.41421356237309505)
        x *= 0.5, ++k;

    const auto s = (x - 1.0) / (x + 1.0);
    const auto s2 = s * s;
    auto power = s, sum = 0.0;

    for (int n = 1; std::abs (power) > 1.0e-30 * std::abs (s); n += 2, power *= s2)
        sum += power / n;

    return (2.0 * sum + k * ln2) / ln10;
}

/** e^x for |x| < 710: x = k ln 2 + r with |r| <= ln 2 / 2, e^r by its Taylor series. */
double referenceExp (double x)
{
    const auto k = (int) std::floor (x / ln2 + 0.5);
    const auto r = x - k * ln2;
    auto term = 1.0, sum = 1.0;

    for (int n = 1; term > 1.0e-30; ++n)
    {
        term *= std::abs (r) / n;
        sum += r < 0.0 && n % 2 == 1 ? -term : term;
    }

    // In two steps, so that 2^k stays a normal double down to the smallest float denormal.
    return sum * powerOfTwo (k / 2) * powerOfTwo (k - k / 2);
}

double referencePowerOfTen (double y) { return referenceExp (y * ln10); }

/** tanh (x): below 1/2 sinh (x) / cosh (x) from their Taylor series (terms of one sign each),
    from there on (1 - e^-2x) / (1 + e^-2x). */
double referenceTanh (double x)
{
    const auto a = std::abs (x);
    double value;

    if (a < 0.5)
    {
        auto sinhSum = 0.0, coshSum = 0.0, term = 1.0;

        for (int n = 0; n < 40; ++n) // a^40 / 40! < 1e-59
        {
            (n % 2 == 0 ? coshSum : sinhSum) += term;
            term *= a / (n + 1);
        }

        value = a == 0.0 ? 0.0 : sinhSum / coshSum;
    }
    else
    {
        const auto e = referenceExp (-2.0 * a);
        value = (1.0 - e) / (1.0 + e);
    }

    return x < 0.0 ? -value : value;
}

/** |y - exact| in units of the float spacing at exact (2^-149 below the normal floats); with
    infinityAs given, an infinite y counts as that value. */
double ulpError (float y, double exact, double infinityAs = std::numeric_limits<double>::infinity())
{
    const auto value = std::isinf (y) ? std::copysign (infinityAs, (double) y) : (double) y;
    const auto magnitude = std::abs (exact);
    auto ulp = std::ldexp (1.0, -149);

    if (magnitude >= std::ldexp (1.0, -126))
        ulp = std::ldexp (1.0, std::ilogb (magnitude) - 23);

    return std::abs (value - exact) / ulp;
}

struct Checkpoint
{
    float x;
    double exact;
};

// tools/make_fast_math.py --checkpoints
const Checkpoint log10Checkpoints[] = {
    {0x1p+0f, 0x0p+0},
    {0x1.4p+3f, 0x1p+0},
    {0x1.197998p-40f, -0x1.80000000ee816p+3},
    {0x1p-1f, -0x1.34413509f79ffp-2},
    {0x1p+1f, 0x1.34413509f79ffp-2},
    {0x1.6a09e6p-1f, -0x1.3441360959c2cp-3},
    {0x1.6a09e4p-1f, -0x1.34413af333ae9p-3},
    {0x1.6a09e6p+0f, 0x1.3441340a957d2p-3},
    {0x1.fffffep-1f, -0x1.bcb7b230ca2a2p-26},
    {0x1.000002p+0f, 0x1.bcb7af95b6a1ep-25},
    {0x1p-126f, -0x1.2f703035cfc17p+5},
    {0x1.fffffep+127f, 0x1.344135067e309p+5},
    {0x1p-149f, -0x1.66d3e7bd9a403p+5},
    {0x1.2345p-133f, -0x1.3fd8f41952b97p+5},
    {0x1.8p+1f, 0x1.e8927964fd5fdp-2},
    {0x1.e68a0ep-18f, -0x1.48f038cff2dd4p+2},
    {0x1.e240c8p+16f, 0x1.45db61853c5d9p+2},
    {0x1.030dc4p-5f, -0x1.800000646edcep+0},
};

const Checkpoint powerOfTenCheckpoints[] = {
    {0x0p+0f, 0x1p+0},
    {-0x1p+0f, 0x1.999999999999ap-4},
    {-0x1p+1f, 0x1.47ae147ae147bp-7},
    {-0x1.4p+2f, 0x1.4f8b588e368f1p-17},
    {-0x1.99999ap-5f, 0x1.c8520af27e598p-1},
    {-0x1.99999ap-2f, 0x1.97a9679974313p-2},
    {-0x1.3f5c28p+2f, 0x1.575c3ebb5fc93p-17},
    {-0x1p+3f, 0x1.5798ee2308c3ap-27},
    {0x1p-1f, 0x1.94c583ada5b53p+1},
    {0x1p+0f, 0x1.4p+3},
    {0x1.8p+1f, 0x1.f4p+9},
    {0x1.4p+3f, 0x1.2a05f2p+33},
    {-0x1.2cp+5f, 0x1.58576f7889ed6p-125},
    {-0x1.673334p+5f, 0x1.cbfa90c564127p-150},
    {-0x1.6cp+5f, 0x1.ce2ada9519bf2p-152},
    {0x1.34p+5f, 0x1.dbce813831a7p+127},
    {-0x1.02e4b6p-13f, 0x1.ffdabf5ebc801p-1},
    {0x1.12e0bep-30f, 0x1.00000009e3b81p+0},
};

const Checkpoint tanhCheckpoints[] = {
    {0x1.2p-1f, 0x1.05086f2f6d4b7p-1},
    {0x1.1ffffep-1f, 0x1.05086db482642p-1},
    {0x1p-3f, 0x1.fd5992bc4b835p-4},
    {0x1.a36e2ep-14f, 0x1.a36e2de88b337p-14},
    {0x1.333334p-2f, 0x1.2a4ddb38fcd8p-2},
    {0x1.19999ap-1f, 0x1.00442fb0d8481p-1},
    {0x1.333334p-1f, 0x1.12f829bee7fabp-1},
    {0x1p+0f, 0x1.85efab514f394p-1},
    {0x1.8p+0f, 0x1.cf6f9786df577p-1},
    {0x1.4p+1f, 0x1.f9258260a71c2p-1},
    {0x1p+2f, 0x1.ffa81708a0b42p-1},
    {0x1.cp+2f, 0x1.ffffc832750f2p-1},
    {0x1.2p+3f, 0x1.fffffefa59d78p-1},
    {0x1.20a3d8p+3f, 0x1.ffffff049c4fp-1},
    {0x1p-20f, 0x1.ffffffffff555p-21},
    {0x1.3ep-1f, 0x1.1a9135543cb4bp-1},
};

/** The largest of errorAt (x) over every stride-th float x from first up to last (bit patterns,
    last excluded; towards -infinity for negative floats), on every core. */
template <typename ErrorAt>
double largestOver (std::uint32_t first, std::uint32_t last, ErrorAt&& errorAt)
{
    const std::uint64_t stride = std::getenv ("QUORVEL_EXHAUSTIVE_MATH") != nullptr ? 1 : 61;
    const auto numThreads = (std::uint64_t) std::max (1u, std::thread::hardware_concurrency());
    std::vector<double> largest ((size_t) numThreads, 0.0);
    std::vector<std::thread> threads;

    for (std::uint64_t t = 0; t < numThreads; ++t)
        threads.emplace_back (
            [&, t]
            {
                for (auto bits = first + t * stride; bits < last; bits += numThreads * stride)
                    largest[(size_t) t] = std::max (largest[(size_t) t], errorAt (floatFromBits ((std::uint32_t) bits)));
            });

    for (auto& thread : threads)
        thread.join();

    return *std::max_element (largest.begin(), largest.end());
}

/** The largest ulp error of function against reference over every stride-th float from first
    up to last (see largestOver). */
template <typename Function, typename Reference>
double largestErrorOver (std::uint32_t first, std::uint32_t last, Function&& function, Reference&& reference)
{
    return largestOver (first, last, [&] (float x) { return ulpError (function (x), reference ((double) x)); });
}

/** powerOfTen's error at y in ulps, infinity counting as 2^128 (the step after the largest float):
    where 10^y lies at 2^128 or beyond, anything but +infinity counts as infinitely wrong. */
double powerOfTenError (float y)
{
    const auto exact = referencePowerOfTen ((double) y);
    const auto result = powerOfTen (y);

    if (exact >= std::ldexp (1.0, 128))
        return result == std::numeric_limits<float>::infinity() ? 0.0 : std::numeric_limits<double>::infinity();

    return ulpError (result, exact, std::ldexp (1.0, 128));
}

float tanhOf (float x)
{
    float y;
    VectorTanh::process (&x, &y, 1);
    return y;
}

constexpr auto infinity = std::numeric_limits<float>::infinity();
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

// The bounds the functions state.
constexpr double log10Bound = 0.501, powerOfTenBound = 0.505, tanhBound = 1.5;
} // namespace

TEST (FastMathReference, AgreesWithTheCheckpoints)
{
    const struct
    {
        const Checkpoint* begin;
        const Checkpoint* end;
        double (*reference) (double);
    } tables[] = {{std::begin (log10Checkpoints), std::end (log10Checkpoints), referenceLog10},
                  {std::begin (powerOfTenCheckpoints), std::end (powerOfTenCheckpoints), referencePowerOfTen},
                  {std::begin (tanhCheckpoints), std::end (tanhCheckpoints), referenceTanh}};

    for (const auto& table : tables)
        for (auto c = table.begin; c != table.end; ++c)
            EXPECT_LE (std::abs (table.reference ((double) c->x) - c->exact), 1.0e-13 * std::abs (c->exact)) << c->x;
}

TEST (Log10Of, MeetsItsBoundAtTheCheckpoints)
{
    for (const auto& c : log10Checkpoints)
        EXPECT_LE (ulpError (log10Of (c.x), c.exact), log10Bound) << c.x;

    // Exact powers of ten give exact results.
    EXPECT_EQ (log10Of (1.0f), 0.0f);
    EXPECT_EQ (log10Of (10.0f), 1.0f);
    EXPECT_EQ (log10Of (100.0f), 2.0f);
    EXPECT_EQ (log10Of (1.0e6f), 6.0f);
}

TEST (Log10Of, MeetsItsBoundOnEveryPositiveFloat)
{
    // Denormals and normals alike, up to the largest float.
    EXPECT_LE (largestErrorOver (1, 0x7f800000, log10Of, referenceLog10), log10Bound);
}

TEST (Log10Of, GivesDefinedValuesOutsideThePositiveFloats)
{
    EXPECT_EQ (log10Of (0.0f), -infinity);
    EXPECT_EQ (log10Of (-0.0f), -infinity);
    EXPECT_EQ (log10Of (infinity), infinity);

    for (const auto x : {-1.0f, -1.0e-40f, -infinity, notANumber})
        EXPECT_TRUE (std::isnan (log10Of (x))) << x;
}

TEST (PowerOfTen, MeetsItsBoundAtTheCheckpoints)
{
    for (const auto& c : powerOfTenCheckpoints)
        EXPECT_LE (ulpError (powerOfTen (c.x), c.exact), powerOfTenBound) << c.x;

    EXPECT_EQ (powerOfTen (0.0f), 1.0f);
    EXPECT_EQ (powerOfTen (-0.0f), 1.0f);
    EXPECT_EQ (powerOfTen (1.0f), 10.0f);
    EXPECT_EQ (powerOfTen (3.0f), 1000.0f);
}

TEST (PowerOfTen, MeetsItsBoundFromMinusFiftyToForty)
{
    // Every 61st float of [-50, 40] (every one with QUORVEL_EXHAUSTIVE_MATH set): the normal
    // results, the denormals and the results that round to +0 below -45.5, and those that round
    // to +infinity above 38.53. Beyond [-50, 40] the function clamps (checked below).
    EXPECT_LE (largestOver (0x00000000, bitsOf (40.0f) + 1, powerOfTenError), powerOfTenBound);
    EXPECT_LE (largestOver (0x80000000, bitsOf (-50.0f) + 1, powerOfTenError), powerOfTenBound);
}

TEST (PowerOfTen, GivesTheGeneratorsBitsOnItsSample)
{
    // tools/make_fast_math.py runs the function's steps operation by operation and keeps a
    // checksum of its results: a build that contracted, reordered or vectorised them differently,
    // or a header out of step with the generator, gives other bits.
    namespace C = FastMathCoefficients::powerOfTen;
    std::uint64_t checksum = 0xcbf29ce484222325;

    const auto add = [&checksum] (float result)
    {
        for (int byte = 0; byte < 4; ++byte)
            checksum = (checksum ^ ((bitsOf (result) >> (8 * byte)) & 0xff)) * 0x100000001b3;
    };

    std::vector<float> ys;

    for (std::uint64_t bits = 0; bits <= bitsOf (40.0f); bits += C::positiveStride)
        ys.push_back (floatFromBits ((std::uint32_t) bits));

    for (std::uint64_t bits = 0x80000000; bits <= bitsOf (-50.0f); bits += C::negativeStride)
        ys.push_back (floatFromBits ((std::uint32_t) bits));

    // In a loop the compiler may vectorise, and one at a time.
    std::vector<float> results (ys.size());

    for (size_t i = 0; i < ys.size(); ++i)
        results[i] = powerOfTen (ys[i]);

    for (const auto r : results)
        add (r);

    EXPECT_EQ (checksum, C::sampleChecksum);

    for (size_t i = 0; i < ys.size(); i += 997)
    {
        volatile auto y = ys[i];
        EXPECT_TRUE (sameBits (powerOfTen (y), results[i])) << ys[i];
    }
}

TEST (PowerOfTen, GivesExactValuesZeroInfinityAndNaNAtTheEdges)
{
    // Zero and the denormals give exactly 1; so does the smallest exponent whose result rounds to 1.
    for (const auto y : {0.0f, -0.0f, 1.0e-40f, -1.0e-40f, 1.0e-9f, -1.0e-9f})
        EXPECT_EQ (powerOfTen (y), 1.0f) << y;

    // Everything from -46 down rounds to +0 (never -0); from 38.6 up to +infinity.
    for (const auto y : {-46.0f, -50.0f, -50.5f, -1.0e30f, -std::numeric_limits<float>::max(), -infinity})
        EXPECT_TRUE (sameBits (powerOfTen (y), 0.0f)) << y;

    for (const auto y : {38.6f, 40.0f, 40.5f, 1.0e30f, std::numeric_limits<float>::max(), infinity})
        EXPECT_EQ (powerOfTen (y), infinity) << y;

    // The edges of the floats: 10^38.531 lies below the largest float, 10^38.532 beyond it by more
    // than half a step; 10^-44.85 rounds to the smallest denormal, 10^-45.2 to 0.
    EXPECT_LT (powerOfTen (38.531f), std::numeric_limits<float>::max());
    EXPECT_EQ (powerOfTen (38.532f), infinity);
    EXPECT_EQ (powerOfTen (-44.85f), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE (sameBits (powerOfTen (-45.2f), 0.0f));

    // A NaN comes back as itself, quieted (volatile: as the renderer meets it, at run time).
    for (const std::uint32_t bits : {0x7fc00000u, 0xffc00000u, 0x7fc12345u, 0xffffffffu, 0x7f812345u})
    {
        volatile auto y = floatFromBits (bits);
        EXPECT_TRUE (sameBits (powerOfTen (y), floatFromBits (bits | 0x00400000u))) << std::hex << bits;
    }
}

TEST (VectorTanh, MeetsItsBoundAtTheCheckpoints)
{
    for (const auto& c : tanhCheckpoints)
    {
        EXPECT_LE (ulpError (tanhOf (c.x), c.exact), tanhBound) << c.x;
        EXPECT_LE (ulpError (tanhOf (-c.x), -c.exact), tanhBound) << -c.x;
    }
}

TEST (VectorTanh, MeetsItsBoundOnEveryFloatUpToWhereItRoundsToOne)
{
    // Beyond 10 the result is 1 (checked below); the function is odd (checked below too).
    EXPECT_LE (largestErrorOver (0x00000000, bitsOf (10.0f), tanhOf, referenceTanh), tanhBound);
}

TEST (VectorTanh, EveryFormGivesTheBitsOfScalar)
{
    // Every width this processor runs, down to one value at a time (the form without vector
    // support), on every 61st bit pattern (every one with QUORVEL_EXHAUSTIVE_MATH set), NaNs and
    // infinities included; pieces of 509 values end in a tail of every lane width.
    const std::uint64_t stride = std::getenv ("QUORVEL_EXHAUSTIVE_MATH") != nullptr ? 1 : 61;
    const auto numThreads = (std::uint64_t) std::max (1u, std::thread::hardware_concurrency());

    for (auto lanes = VectorTanh::widestLanes(); lanes >= 1; lanes = lanes == 4 ? 1 : lanes / 2)
    {
        std::vector<long> mismatches ((size_t) numThreads, 0);
        std::vector<std::thread> threads;

        for (std::uint64_t t = 0; t < numThreads; ++t)
            threads.emplace_back (
                [&, t]
                {
                    constexpr int pieceLength = 509;
                    std::vector<float> in ((size_t) pieceLength), out ((size_t) pieceLength);

                    for (auto bits = t * stride; bits < 0x100000000ull;)
                    {
                        int n = 0;

                        for (; n < pieceLength && bits < 0x100000000ull; ++n, bits += numThreads * stride)
                            in[(size_t) n] = floatFromBits ((std::uint32_t) bits);

                        VectorTanh::process (in.data(), out.data(), n, lanes);

                        for (int k = 0; k < n; ++k)
                            mismatches[(size_t) t] += sameBits (out[(size_t) k], VectorTanh::scalar (in[(size_t) k])) ? 0 : 1;
                    }
                });

        for (auto& thread : threads)
            thread.join();

        long total = 0;

        for (const auto count : mismatches)
            total += count;

        EXPECT_EQ (total, 0) << lanes << " lanes";
    }
}

TEST (VectorTanh, KeepsSignsEdgesAndWorksInPlace)
{
    // Beyond 9.011 tanh rounds to +-1; below 2^-12 to x itself.
    const auto tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<float> original{0.0f,  -0.0f,  infinity, -infinity, 1.0e30f,  -9.5f,     10.0f,
                                      -9.02f, 9.012f, 1.0e-40f, -3.0e-20f, tiny,    -2.0e-4f};
    const std::vector<float> expected{0.0f,  -0.0f, 1.0f,     -1.0f,     1.0f, -1.0f,   1.0f,
                                      -1.0f, 1.0f,  1.0e-40f, -3.0e-20f, tiny, -2.0e-4f};

    for (int n = 0; n <= (int) original.size(); ++n)
    {
        auto piece = original;
        VectorTanh::process (piece.data(), piece.data(), n);

        for (int i = 0; i < (int) original.size(); ++i)
        {
            const auto& x = original[(size_t) i];
            const auto& y = i < n ? expected[(size_t) i] : x; // nothing past n is written
            EXPECT_TRUE (sameBits (piece[(size_t) i], y)) << "n " << n << ", x " << x;
        }
    }

    float nanValue = notANumber;
    VectorTanh::process (&nanValue, &nanValue, 1);
    EXPECT_TRUE (std::isnan (nanValue));
}
