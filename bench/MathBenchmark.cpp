// The engine's own log10, power of ten and vector tanh, in loops shaped like the renderer's: the
// FET's level loop (log10 of a piece of envelope values), its power-of-ten loop (10^y where the
// level lies above the threshold) and a saturation stage's batch of tanh arguments. The
// "items_per_second" counter gives the values per second; the C library's functions run the
// same loops for comparison. The detector loop measures log10's latency instead: like the tape
// detector, each step's input depends on the previous step's logarithm, so nothing runs ahead.

#include "engine/dsp/Log10.h"
#include "engine/dsp/PowerOfTen.h"
#include "engine/dsp/VectorTanh.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace
{
constexpr int pieceLength = 256;

/** Envelope-like values from about -100 dB to +20 dB. */
std::array<float, pieceLength> envelopes()
{
    std::array<float, pieceLength> values{};

    for (int i = 0; i < pieceLength; ++i)
        values[(size_t) i] = std::pow (10.0f, -5.0f + 6.0f * (float) ((i * 37) % pieceLength) / (float) pieceLength);

    return values;
}

/** Compression exponents (0.05 times a reduction in dB) from -5 to 0, with a quarter of the
    samples below the threshold (exponent 1, not raised). */
std::array<float, pieceLength> exponents (std::array<bool, pieceLength>& raises)
{
    std::array<float, pieceLength> values{};

    for (int i = 0; i < pieceLength; ++i)
    {
        raises[(size_t) i] = (i * 7) % 4 != 0;
        values[(size_t) i] = raises[(size_t) i] ? -5.0f * (float) ((i * 53) % pieceLength) / (float) pieceLength : 1.0f;
    }

    return values;
}

template <typename Log10>
void levelLoop (benchmark::State& state, Log10 log10Function)
{
    const auto in = envelopes();
    std::array<float, pieceLength> out{};

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (in.data());

        for (int i = 0; i < pieceLength; ++i)
            out[(size_t) i] = std::max (-100.0f, 20.0f * log10Function (in[(size_t) i] + 1.0e-12f));

        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * pieceLength);
}

/** An envelope that follows its own level: each step needs the previous step's log10, so the
    time per step is the chain's latency. */
template <typename Log10>
void detectorChain (benchmark::State& state, Log10 log10Function)
{
    constexpr int steps = 1024;
    auto e = 0.5f;

    for (auto _ : state)
    {
        for (int i = 0; i < steps; ++i)
            e = e * 0.999f + 1.0e-3f * (1.0f + 0.01f * log10Function (e));

        benchmark::DoNotOptimize (e);
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * steps);
}

template <typename PowerOfTen>
void powerLoop (benchmark::State& state, PowerOfTen powerFunction)
{
    std::array<bool, pieceLength> raises{};
    const auto in = exponents (raises);
    std::array<float, pieceLength> gains{};

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (in.data());

        for (int j = 0; j < pieceLength; ++j)
            gains[(size_t) j] = 1.0f;

        for (int j = 0; j < pieceLength; ++j)
            if (raises[(size_t) j])
                gains[(size_t) j] = powerFunction (in[(size_t) j]);

        benchmark::DoNotOptimize (gains.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * pieceLength);
}

void tanhBatch (benchmark::State& state, bool library)
{
    std::array<float, 2 * pieceLength> in{}, out{};

    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 3.0f * std::sin (0.05f * (float) i);

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (in.data());

        if (library)
            for (size_t i = 0; i < in.size(); ++i)
                out[i] = std::tanh (in[i]);
        else
            VectorTanh::process (in.data(), out.data(), (int) in.size());

        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) in.size());
}
} // namespace

BENCHMARK_CAPTURE (levelLoop, log10Of, [] (float x) { return log10Of (x); });
BENCHMARK_CAPTURE (levelLoop, library, [] (float x) { return std::log10 (x); });
BENCHMARK_CAPTURE (detectorChain, log10Of, [] (float x) { return log10Of (x); });
BENCHMARK_CAPTURE (detectorChain, library, [] (float x) { return std::log10 (x); });
BENCHMARK_CAPTURE (powerLoop, powerOfTen, [] (float y) { return powerOfTen (y); });
BENCHMARK_CAPTURE (powerLoop, library, [] (float y) { return std::pow (10.0f, y); });
BENCHMARK_CAPTURE (tanhBatch, VectorTanh, false);
BENCHMARK_CAPTURE (tanhBatch, library, true);
