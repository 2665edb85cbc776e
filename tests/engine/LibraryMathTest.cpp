// The renderer's forms of C library functions against the library, bit for bit: VectorTanh on
// every 61st float (every float with QUORVEL_EXHAUSTIVE_MATH set), in every lane width and one
// value at a time; libraryLog10 and libraryPowerOfTen likewise; and libraryLog on every float it
// is given.

#include "engine/dsp/LibraryLog10.h"
#include "engine/dsp/LibraryPowerOfTen.h"
#include "engine/dsp/VectorTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace
{
float floatFromBits (std::uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

float libraryTanhOf (float x) { return std::tanh (x); }

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

/** The number of floats, among every step-th bit pattern from first on, for which the given
    form differs from the library's function (NaN must give NaN). */
template <typename Form, typename Reference>
long mismatchesOver (std::uint64_t first, std::uint64_t step, Form&& form, Reference&& reference)
{
    constexpr int pieceLength = 509; // not a multiple of a lane width: every piece ends in a tail
    std::vector<float> in ((size_t) pieceLength), out ((size_t) pieceLength);
    long mismatches = 0;

    for (auto bits = first; bits < 0x100000000ull;)
    {
        int n = 0;

        for (; n < pieceLength && bits < 0x100000000ull; ++n, bits += step)
            in[(size_t) n] = floatFromBits ((std::uint32_t) bits);

        form (in.data(), out.data(), n);

        for (int k = 0; k < n; ++k)
        {
            const auto x = in[(size_t) k];
            const auto y = out[(size_t) k];
            const auto expected = reference (x);

            if (std::isnan (x) ? !std::isnan (y) : !sameBits (y, expected))
                ++mismatches;
        }
    }

    return mismatches;
}

template <typename Form, typename Reference>
long mismatchesOnAllThreads (Form&& form, Reference&& reference)
{
    const auto exhaustive = std::getenv ("QUORVEL_EXHAUSTIVE_MATH") != nullptr;
    const std::uint64_t stride = exhaustive ? 1 : 61;
    const auto numThreads = (std::uint64_t) std::max (1u, std::thread::hardware_concurrency());
    std::vector<long> counts ((size_t) numThreads, 0);
    std::vector<std::thread> threads;

    for (std::uint64_t t = 0; t < numThreads; ++t)
        threads.emplace_back (
            [&, t] { counts[(size_t) t] = mismatchesOver (t * stride, numThreads * stride, form, reference); });

    for (auto& thread : threads)
        thread.join();

    long total = 0;

    for (const auto count : counts)
        total += count;

    return total;
}
} // namespace

TEST (VectorTanh, EqualsTheLibrarysTanhInEveryForm)
{
    // Every width this processor runs, down to one value at a time (the form without vector
    // support).
    for (auto lanes = VectorTanh::widestLanes(); lanes >= 1; lanes = lanes == 4 ? 1 : lanes / 2)
    {
        const auto mismatches = mismatchesOnAllThreads (
            [lanes] (const float* in, float* out, int n) { VectorTanh::process (in, out, n, lanes); }, libraryTanhOf);
        EXPECT_EQ (mismatches, 0) << lanes << " lanes";
    }
}

TEST (VectorTanh, KeepsSignsEdgesAndWorksInPlace)
{
    const auto infinity = std::numeric_limits<float>::infinity();
    std::vector<float> values{0.0f, -0.0f, infinity, -infinity, 1.0e30f, -9.5f, 10.0f, -1.0f, 1.0e-40f, -3.0e-20f};
    const auto original = values;

    for (int n = 0; n <= (int) values.size(); ++n)
    {
        auto piece = original;
        VectorTanh::process (piece.data(), piece.data(), n);

        for (int i = 0; i < (int) values.size(); ++i)
        {
            const auto& x = original[(size_t) i];
            const auto expected = i < n ? std::tanh (x) : x; // nothing past n is written
            EXPECT_TRUE (sameBits (piece[(size_t) i], expected)) << "n " << n << ", x " << x;
        }
    }

    float nan = std::nanf ("");
    VectorTanh::process (&nan, &nan, 1);
    EXPECT_TRUE (std::isnan (nan));
}

TEST (LibraryLog10, EqualsTheLibrarysLog10)
{
    EXPECT_EQ (mismatchesOnAllThreads (
                   [] (const float* in, float* out, int n)
                   {
                       for (int i = 0; i < n; ++i)
                           out[i] = libraryLog10 (in[i]);
                   },
                   [] (float x) { return std::log10 (x); }),
               0);
}

TEST (LibraryPowerOfTen, EqualsTheLibrarysPow)
{
    EXPECT_EQ (mismatchesOnAllThreads (
                   [] (const float* in, float* out, int n)
                   {
                       for (int i = 0; i < n; ++i)
                           out[i] = libraryPowerOfTen (in[i]);
                   },
                   [] (float y) { return std::pow (10.0f, y); }),
               0);
}

TEST (LibraryLog, EqualsTheLibrarysLogOnEveryFactor)
{
    // libraryLog10 takes the log of factors in [0.5, 2) only: all of them, one by one.
    long mismatches = 0;

    for (auto bits = 0x3f000000u; bits < 0x40000000u; ++bits)
    {
        const auto x = floatFromBits (bits);
        mismatches += sameBits (libraryLog (x), std::log (x)) ? 0 : 1;
    }

    EXPECT_EQ (mismatches, 0);
}
