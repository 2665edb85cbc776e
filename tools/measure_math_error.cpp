// Measures the error of the renderer's own math functions over every float of an interval (the
// vector tanh, log10Of, powerOfTen) or over a set of double arguments (tangentOf), against
// references computed here in wider arithmetic. tools/make_fast_math.py and
// tools/measure_tangent.py build and run it; it is no part of the plug-in's build.
//
// The functions measured are the engine's own code: its headers and VectorTanh.cpp, compiled by
// those scripts with contraction off as the engine is, so every operation rounds as it does there.
//
// References, with no call into the C library's math functions:
// - for the float functions, long double (64-bit significands on x86-64; the program refuses to
//   build with fewer). e^x is 2^q 2^(j/64) e^r with x = (64 q + j) ln 2 / 64 + r, |r| <= ln 2 / 128,
//   the 64 powers 2^(j/64) summed from e's Taylor series once and e^r from it too; tanh (a) is
//   sinh (a) / cosh (a) from their series below 1/2 and (1 - e^-2a) / (1 + e^-2a) from there on;
//   log10 (x) is (k ln 2 + ln (c) + 2 atanh (s)) / ln 10 with x = 2^k m, m in
//   [sqrt (1/2), sqrt (2)), c the nearest multiple of 1/64 (1 near m = 1), s = (m - c) / (m + c)
//   (m - c and m + c exact) and ln (c) summed from the atanh series once; 10^y is e^(y ln 10).
//   Each is a few dozen roundings of 2^-64 relative at most, none amplified by cancellation by
//   more than a factor of 3 (the sum k ln 2 + ln m is at least |k ln 2| / 2 where k is not 0, and
//   ln c + 2 atanh (s) at least |ln c| / 2 where c is not 1), and the rounding of y ln 10 and of n ln 2 / 64 (|y ln 10|
//   <= 116) moves the exponent by less than 2e-17: each reference lies within 1e-16 of the true value relatively, that
//   is within 2e-9 of a float ulp, far below the four decimals the figures keep. The scripts check the references again
//   against 60-digit decimal values where the largest errors lie.
// - for the tangent, __float128 (113-bit significands): sine and cosine by their Taylor series of
//   an argument y reduced to at most pi/4 about pi/2 (pi from Machin's formula in the same
//   arithmetic, within 1e-33), within 1e-31 relatively for x up to pi/4 and 1e-33 / |y| + 1e-31
//   above: 1e-15 of a double ulp up to 0.49 pi, and 1e-8 of one where x lies 1e-9 or more from
//   pi/2, which the sets of arguments keep to.
//
// Usage (bit patterns in hexadecimal, both ends included):
//   measure_math_error tanh|log10|power FIRST LAST [THRESHOLD]
//     prints: count, the largest error in ulps, the bits of the argument where it lies and of the
//     result there, the reference there as two doubles (hex), how many errors exceed THRESHOLD
//     and the first and last argument that does, and how many results were wrong outright
//     (powerOfTen: not +infinity where the exact value rounds to infinity, not +0 where it rounds
//     to 0).
//   measure_math_error tangent-even LOW HIGH COUNT   x = LOW + (HIGH - LOW) i / COUNT, i = 0 ... COUNT
//   measure_math_error tangent-bits FIRST LAST STRIDE  every STRIDE-th double from FIRST to LAST
//     prints: count, the largest error in units in the last place of the double result where x is
//     at most pi/4 and where it is above (each with its argument), the largest relative error,
//     and on how many arguments the result's float differs from the true tangent's rounded float.
//   Arguments within 1e-9 of pi/2 are left out.
//   measure_math_error tangent-at X
//     prints the result at X and the reference there as two doubles (hex).
// The environment variable QUORVEL_MEASURE_THREADS sets how many threads run (the processor's
// count by default).

#include "engine/dsp/FloatBits.h"
#include "engine/dsp/Log10.h"
#include "engine/dsp/PowerOfTen.h"
#include "engine/dsp/Tangent.h"
#include "engine/dsp/VectorTanh.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Wide = long double;
static_assert (std::numeric_limits<Wide>::digits >= 64, "the references need long double of 64 bits or more");

float floatFromBits (std::uint32_t bits) { return FloatBits::from<float> (bits); }
std::uint32_t bitsOf (float x) { return FloatBits::of (x); }
double doubleFromBits (std::uint64_t bits) { return FloatBits::from<double> (bits); }
std::uint64_t bitsOf (double x) { return FloatBits::of (x); }

/** 2^k as a double, for -1022 <= k <= 1023. */
double powerOfTwo (int k) { return doubleFromBits ((std::uint64_t) (k + 1023) << 52); }

// ln 2 and ln 10 to 36 digits (Python's decimal module), rounded to long double by the compiler.
constexpr Wide ln2 = 0.693147180559945309417232121458176568L;
constexpr Wide ln10 = 2.30258509299404568401799145468436421L;
constexpr Wide sqrt2 = 1.41421356237309504880168872420969808L;

/** 1 / n! for n = 0 ... 39, each within one rounding. */
template <typename Number>
struct InverseFactorials
{
    Number values[40];

    InverseFactorials()
    {
        Number factorial = 1;

        for (int n = 0; n < 40; ++n)
        {
            factorial *= n == 0 ? 1 : n;
            values[n] = 1 / factorial;
        }
    }
};

const InverseFactorials<Wide> wideInverseFactorials;

/** 1 / n for n = 1 ... 63 (0 for n = 0), each within one rounding. */
struct Reciprocals
{
    Wide values[64] = {};

    Reciprocals()
    {
        for (int n = 1; n < 64; ++n)
            values[n] = 1 / (Wide) n;
    }
};

const Reciprocals reciprocals;

/** e^r for |r| <= 0.7 by its Taylor series to the term of degree 25 (0.7^26 / 26! < 1e-30). */
Wide expSeries (Wide r)
{
    Wide sum = 0;

    for (int n = 25; n >= 0; --n)
        sum = sum * r + wideInverseFactorials.values[n];

    return sum;
}

/** 2^(j/64) = e^(j ln 2 / 64) for j = 0 ... 63. */
struct SixtyFourthPowersOfTwo
{
    Wide values[64];

    SixtyFourthPowersOfTwo()
    {
        for (int j = 0; j < 64; ++j)
            values[j] = expSeries ((Wide) j * (ln2 / 64));
    }
};

const SixtyFourthPowersOfTwo sixtyFourthPowersOfTwo;

/** e^x for |x| < 700: x = n ln 2 / 64 + r with n = 64 q + j the nearest integer, j in [0, 64) and
    |r| <= ln 2 / 128 (and a hair), e^x = 2^q 2^(j/64) e^r, e^r by its Taylor series to the term of
    degree 7 (the first one left out is below 0.0055^8 / 8! < 2e-23). */
Wide expWide (Wide x)
{
    // n picked in double precision (converting long double to an integer switches the x87's
    // rounding mode, slowly); r is exact to the last bits whichever n comes out.
    const auto n = (long) ((double) (x * (64 / ln2)) + (x < 0 ? -0.5 : 0.5));
    const auto r = x - (Wide) n * (ln2 / 64);
    Wide sum = 0;

    for (int i = 7; i >= 0; --i)
        sum = sum * r + wideInverseFactorials.values[i];

    const auto j = (int) (n & 63);
    return sum * sixtyFourthPowersOfTwo.values[j] * (Wide) powerOfTwo ((int) ((n - j) / 64));
}

Wide tanhWide (Wide a)
{
    if (a < 0.5L)
    {
        // sinh (a) / cosh (a) by their series to the terms of degree 2 top + 1 and 2 top; the first
        // ones left out are below a^(2 top + 2) / (2 top + 2)! < 1e-23.
        const auto top = a < 0x1p-8L ? 3 : (a < 0x1p-4L ? 5 : 10);
        const auto t = a * a;
        Wide sinhSum = 0, coshSum = 0;

        for (int k = top; k >= 0; --k)
        {
            coshSum = coshSum * t + wideInverseFactorials.values[2 * k];
            sinhSum = sinhSum * t + wideInverseFactorials.values[2 * k + 1];
        }

        return a * sinhSum / coshSum;
    }

    const auto e = expWide (-2 * a);
    return (1 - e) / (1 + e);
}

/** 2 atanh (s) = ln ((1 + s) / (1 - s)) by its series to the term of degree 2 top + 1 (top < 32). */
Wide twiceAtanh (Wide s, int top)
{
    const auto s2 = s * s;
    Wide sum = 0;

    for (int n = 2 * top + 1; n >= 1; n -= 2)
        sum = sum * s2 + reciprocals.values[n];

    return 2 * s * sum;
}

/** ln (i / 64) for i = 45 ... 91 (0.703 to 1.422), each as 2 atanh ((i - 64) / (i + 64)) to the
    term of degree 61 (|s| < 0.18, so the first one left out is below 0.18^62 < 1e-46). */
struct LogarithmsOfSixtyFourths
{
    Wide values[92] = {};

    LogarithmsOfSixtyFourths()
    {
        for (int i = 45; i < 92; ++i)
            values[i] = twiceAtanh ((Wide) (i - 64) / (Wide) (i + 64), 30);
    }
};

const LogarithmsOfSixtyFourths logarithmsOfSixtyFourths;

/** log10 (x) for a positive finite float x. */
Wide log10Wide (float x)
{
    // x = 2^k m with m in [1, 2) (denormals scaled up first), then m in [sqrt (1/2), sqrt (2)).
    auto k = 0;

    if (x < 0x1p-126f)
        x *= 0x1p32f, k = -32;

    const auto bits = bitsOf (x);
    k += (int) (bits >> 23) - 127;
    auto m = (Wide) floatFromBits ((bits & 0x007fffff) | 0x3f800000);

    if (m >= sqrt2)
        m /= 2, ++k;

    // c = i / 64 the nearest sixty-fourth (1 for m within 1/128 of 1, so that nothing cancels
    // there), ln (m) = ln (c) + 2 atanh (s) with s = (m - c) / (m + c): m - c and m + c are exact,
    // |s| < 1/180, and the series to the term s^9 leaves out less than s^11 / 11 < 1e-26 |s|.
    const auto i = (int) ((double) m * 64 + 0.5);
    const auto c = (Wide) i / 64;
    const auto logOfM = logarithmsOfSixtyFourths.values[i] + twiceAtanh ((m - c) / (m + c), 4);
    return ((Wide) k * ln2 + logOfM) * (1 / ln10);
}

Wide powerOfTenWide (Wide y) { return expWide (y * ln10); }

/** The spacing of the values of Float (float or double) at the exact value reference, held in
    the wider Exact (the smallest subnormal's spacing below the normal values), for |reference|
    below Float's largest power of two. */
template <typename Float, typename Exact>
Exact ulpOf (Exact reference)
{
    using Limits = std::numeric_limits<Float>;
    constexpr int fractionBits = Limits::digits - 1;
    constexpr int exponentBias = Limits::max_exponent - 1;
    constexpr auto fractionMask = (FloatBits::BitsOf<Float> (1) << fractionBits) - 1;
    const auto magnitude = reference < 0 ? -reference : reference;

    if (magnitude < (Exact) Limits::min())
        return (Exact) Limits::denorm_min();

    // The exponent of the value nearest the magnitude, one less where that rounded up to a power
    // of two.
    const auto nearest = (Float) magnitude;
    auto exponent = (int) (FloatBits::of (nearest) >> fractionBits) - exponentBias;

    if ((Exact) nearest > magnitude && (FloatBits::of (nearest) & fractionMask) == 0)
        --exponent;

    return (Exact) powerOfTwo (exponent - fractionBits);
}

/** The spacing of floats at the exact value reference. */
Wide floatUlp (Wide reference) { return ulpOf<float> (reference); }

unsigned threadCount()
{
    if (const auto* text = std::getenv ("QUORVEL_MEASURE_THREADS"))
        return (unsigned) std::max (1, std::atoi (text));

    return std::max (1u, std::thread::hardware_concurrency());
}

/** Runs work (begin, end) over [first, last] in chunks on every thread. */
template <typename Work>
void inChunks (std::uint64_t first, std::uint64_t last, Work&& work)
{
    constexpr std::uint64_t chunk = 1 << 16;
    std::atomic<std::uint64_t> next{first};
    std::vector<std::thread> threads;

    for (unsigned t = 0; t < threadCount(); ++t)
        threads.emplace_back (
            [&]
            {
                for (;;)
                {
                    const auto begin = next.fetch_add (chunk);

                    if (begin > last)
                        return;

                    work (begin, std::min (begin + chunk, last + 1));
                }
            });

    for (auto& thread : threads)
        thread.join();
}

// -------------------------------------------------------------------------------------------------
// The float functions

struct FloatTally
{
    std::uint64_t count = 0;
    double largest = -1.0;
    std::uint32_t argumentBits = 0, resultBits = 0;
    Wide reference = 0;
    std::uint64_t above = 0;
    std::uint32_t firstAbove = 0xffffffff, lastAbove = 0;
    std::uint64_t wrong = 0;
    std::uint32_t firstWrong = 0;

    void add (std::uint32_t bits, float result, double error, Wide exact, double threshold)
    {
        ++count;

        // Ties go to the smaller bit pattern, so that every thread count reports the same argument.
        if (error > largest || (error == largest && bits < argumentBits))
            largest = error, argumentBits = bits, resultBits = bitsOf (result), reference = exact;

        if (error > threshold)
        {
            ++above;
            firstAbove = std::min (firstAbove, bits);
            lastAbove = std::max (lastAbove, bits);
        }
    }

    void addWrong (std::uint32_t bits)
    {
        firstWrong = wrong == 0 ? bits : std::min (firstWrong, bits);
        ++wrong;
    }

    void merge (const FloatTally& other)
    {
        count += other.count;

        if (other.largest > largest || (other.largest == largest && other.argumentBits < argumentBits))
            largest = other.largest, argumentBits = other.argumentBits, resultBits = other.resultBits,
            reference = other.reference;

        above += other.above;
        firstAbove = std::min (firstAbove, other.firstAbove);
        lastAbove = std::max (lastAbove, other.lastAbove);

        if (other.wrong != 0)
            firstWrong = wrong == 0 ? other.firstWrong : std::min (firstWrong, other.firstWrong);

        wrong += other.wrong;
    }
};

double ulpError (float result, Wide exact) { return (double) (std::fabs ((Wide) result - exact) / floatUlp (exact)); }

/** Measures one float function over the bit patterns first ... last (towards -infinity for
    negative floats: the patterns count up either way). */
FloatTally measureFloats (const std::string& function, std::uint32_t first, std::uint32_t last, double threshold)
{
    enum class Function
    {
        tanh,
        log10,
        power
    };

    const auto which = function == "tanh" ? Function::tanh : (function == "log10" ? Function::log10 : Function::power);
    FloatTally total;
    std::mutex mutex;

    inChunks (first, last,
              [&] (std::uint64_t begin, std::uint64_t end)
              {
                  FloatTally tally;
                  thread_local std::vector<float> in, out;
                  in.clear();

                  for (auto bits = begin; bits < end; ++bits)
                      in.push_back (floatFromBits ((std::uint32_t) bits));

                  out.resize (in.size());

                  if (which == Function::tanh)
                      VectorTanh::process (in.data(), out.data(), (int) in.size());
                  else if (which == Function::log10)
                      for (size_t i = 0; i < in.size(); ++i)
                          out[i] = log10Of (in[i]);
                  else
                      for (size_t i = 0; i < in.size(); ++i)
                          out[i] = powerOfTen (in[i]);

                  for (size_t i = 0; i < in.size(); ++i)
                  {
                      const auto x = in[i];
                      const auto y = out[i];
                      const auto bits = bitsOf (x);

                      if (which == Function::tanh)
                      {
                          const auto exact = std::copysign (tanhWide (std::fabs ((Wide) x)), (Wide) x);
                          tally.add (bits, y, ulpError (y, exact), exact, threshold);
                      }
                      else if (which == Function::log10)
                      {
                          const auto exact = log10Wide (x);
                          tally.add (bits, y, ulpError (y, exact), exact, threshold);
                      }
                      else
                      {
                          // Where the exact value lies half a step beyond the largest float or
                          // further, the result must be +infinity; below half the smallest denormal, +0.
                          const auto exact = powerOfTenWide ((Wide) x);
                          const auto overflow = (Wide) 0x1.ffffffp+127;

                          if (exact >= overflow || exact < (Wide) 0x1p-150)
                          {
                              const auto expected = exact >= overflow ? std::numeric_limits<float>::infinity() : 0.0f;

                              if (bitsOf (y) != bitsOf (expected))
                                  tally.addWrong (bits);

                              tally.add (bits, y, 0.0, exact, threshold);
                          }
                          else if (std::isinf (y))
                              tally.addWrong (bits);
                          else
                              tally.add (bits, y, ulpError (y, exact), exact, threshold);
                      }
                  }

                  const std::lock_guard<std::mutex> lock (mutex);
                  total.merge (tally);
              });

    return total;
}

/** A long double as two doubles whose sum it is. */
void printPair (const char* name, Wide value)
{
    const auto high = (double) value;
    const auto low = (double) (value - (Wide) high);
    std::printf (" %s %a %a", name, high, low);
}

// -------------------------------------------------------------------------------------------------
// The tangent

using Quad = __float128;

/** atan (1/n) by its series. */
Quad atanOfReciprocal (int n)
{
    const Quad n2 = (Quad) n * n;
    Quad sum = 0, power = (Quad) 1 / n;

    for (int k = 0; power > (Quad) 1.0e-40; ++k, power /= n2)
        sum += (k % 2 == 0 ? power : -power) / (2 * k + 1);

    return sum;
}

const Quad halfPi = 8 * atanOfReciprocal (5) - 2 * atanOfReciprocal (239); // Machin's formula, halved

struct SineCosine
{
    Quad sine, cosine;
};

const InverseFactorials<Quad> quadInverseFactorials;

/** sin (y) and cos (y) for |y| <= pi/4 by their Taylor series, in Horner's form in y^2 up to the
    terms of degree 29 and 28 (the first one left out is below (pi/4)^30 / 30! < 3e-36). */
SineCosine sineCosine (Quad y)
{
    const auto t = y * y;
    Quad sine = 0, cosine = 0;

    for (int k = 14; k >= 0; --k)
    {
        const auto sign = k % 2 == 0 ? 1 : -1;
        cosine = cosine * t + sign * quadInverseFactorials.values[2 * k];
        sine = sine * t + sign * quadInverseFactorials.values[2 * k + 1];
    }

    return {y * sine, cosine};
}

/** tan (x) for 0 <= x <= 3 pi/4, x not within 1e-9 of pi/2. */
Quad tangentQuad (double x)
{
    const auto q = (Quad) x;

    if (q <= halfPi / 2)
    {
        const auto sc = sineCosine (q);
        return sc.sine / sc.cosine;
    }

    // tan (pi/2 - y) = cot (y), tan (pi/2 + y) = -cot (y).
    const auto y = q < halfPi ? halfPi - q : q - halfPi;
    const auto sc = sineCosine (y);
    return q < halfPi ? sc.cosine / sc.sine : -sc.cosine / sc.sine;
}

/** The spacing of doubles at the exact value reference. */
Quad doubleUlp (Quad reference) { return ulpOf<double> (reference); }

struct TangentTally
{
    std::uint64_t count = 0;
    double largest[2] = {-1.0, -1.0}; // x up to pi/4, x above it
    double argument[2] = {0.0, 0.0};
    double largestRelative = -1.0, relativeArgument = 0.0;
    std::uint64_t floatMismatches = 0;
    double firstMismatch = 0.0;

    void add (double x)
    {
        constexpr double piOver4 = 0x1.921fb54442d18p-1; // Tangent.h's switch
        const auto result = tangentOf (x);
        const auto exact = tangentQuad (x);
        const auto difference = (Quad) result - exact;
        const auto magnitude = difference < 0 ? -difference : difference;
        const auto error = (double) (magnitude / doubleUlp (exact));
        const auto relative = exact == 0 ? (double) magnitude : (double) (magnitude / (exact < 0 ? -exact : exact));
        const auto side = x > piOver4 ? 1 : 0;
        ++count;

        if (error > largest[side] || (error == largest[side] && x < argument[side]))
            largest[side] = error, argument[side] = x;

        if (relative > largestRelative || (relative == largestRelative && x < relativeArgument))
            largestRelative = relative, relativeArgument = x;

        // The float the cut filters keep against the true tangent's correctly rounded float.
        if ((float) result != (float) exact)
        {
            firstMismatch = floatMismatches == 0 ? x : std::min (firstMismatch, x);
            ++floatMismatches;
        }
    }

    void merge (const TangentTally& other)
    {
        count += other.count;

        for (int side = 0; side < 2; ++side)
            if (other.largest[side] > largest[side] ||
                (other.largest[side] == largest[side] && other.argument[side] < argument[side]))
                largest[side] = other.largest[side], argument[side] = other.argument[side];

        if (other.largestRelative > largestRelative ||
            (other.largestRelative == largestRelative && other.relativeArgument < relativeArgument))
            largestRelative = other.largestRelative, relativeArgument = other.relativeArgument;

        if (other.floatMismatches != 0)
            firstMismatch = floatMismatches == 0 ? other.firstMismatch : std::min (firstMismatch, other.firstMismatch);

        floatMismatches += other.floatMismatches;
    }
};

/** Measures the tangent at argumentAt (i) for i = 0 ... last. */
template <typename ArgumentAt>
TangentTally measureTangent (std::uint64_t last, ArgumentAt&& argumentAt)
{
    TangentTally total;
    std::mutex mutex;
    const auto pole = (double) halfPi;

    inChunks (0, last,
              [&] (std::uint64_t begin, std::uint64_t end)
              {
                  TangentTally tally;

                  for (auto i = begin; i < end; ++i)
                  {
                      const auto x = argumentAt (i);

                      if (std::fabs (x - pole) >= 1.0e-9)
                          tally.add (x);
                  }

                  const std::lock_guard<std::mutex> lock (mutex);
                  total.merge (tally);
              });

    return total;
}

void printTangent (const TangentTally& tally)
{
    std::printf ("count %" PRIu64 " below %.6f %a above %.6f %a relative %.4g %a mismatches %" PRIu64 " %a\n",
                 tally.count, tally.largest[0], tally.argument[0], tally.largest[1], tally.argument[1],
                 tally.largestRelative, tally.relativeArgument, tally.floatMismatches, tally.firstMismatch);
}

int usage()
{
    std::fprintf (stderr, "usage: measure_math_error tanh|log10|power FIRST LAST [THRESHOLD]\n"
                          "       measure_math_error tangent-even LOW HIGH COUNT\n"
                          "       measure_math_error tangent-bits FIRST LAST STRIDE\n"
                          "       measure_math_error tangent-at X\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return usage();

    const std::string function = argv[1];

    if (function == "tanh" || function == "log10" || function == "power")
    {
        if (argc < 4)
            return usage();

        const auto first = (std::uint32_t) std::strtoul (argv[2], nullptr, 16);
        const auto last = (std::uint32_t) std::strtoul (argv[3], nullptr, 16);
        const auto threshold = argc > 4 ? std::strtod (argv[4], nullptr) : std::numeric_limits<double>::infinity();
        const auto tally = measureFloats (function, first, last, threshold);

        std::printf ("count %" PRIu64 " largest %.9f at %08" PRIx32 " result %08" PRIx32, tally.count, tally.largest,
                     tally.argumentBits, tally.resultBits);
        printPair ("reference", tally.reference);
        std::printf (" above %" PRIu64 " %08" PRIx32 " %08" PRIx32 " wrong %" PRIu64 " %08" PRIx32 "\n", tally.above,
                     tally.firstAbove, tally.lastAbove, tally.wrong, tally.firstWrong);
        return 0;
    }

    if (function == "tangent-at")
    {
        const auto x = std::strtod (argv[2], nullptr);
        const auto exact = tangentQuad (x);
        const auto high = (double) exact;
        std::printf ("result %a reference %a %a\n", tangentOf (x), high, (double) (exact - (Quad) high));
        return 0;
    }

    if (argc < 5)
        return usage();

    if (function == "tangent-even")
    {
        const auto low = std::strtod (argv[2], nullptr);
        const auto high = std::strtod (argv[3], nullptr);
        const auto count = std::strtoull (argv[4], nullptr, 10);
        printTangent (
            measureTangent (count, [&] (std::uint64_t i) { return low + (high - low) * (double) i / (double) count; }));
        return 0;
    }

    if (function == "tangent-bits")
    {
        const auto first = bitsOf (std::strtod (argv[2], nullptr));
        const auto last = bitsOf (std::strtod (argv[3], nullptr));
        const auto stride = std::strtoull (argv[4], nullptr, 10);
        printTangent (measureTangent ((last - first) / stride,
                                      [&] (std::uint64_t i) { return doubleFromBits (first + i * stride); }));
        return 0;
    }

    return usage();
}
