// The end of the chain: one crossfade against the dry copy that carries both the global mix and
// the bypass, then the output peak levels for the meter.

#include "engine/dsp/FiniteSamples.h"
#include "engine/dsp/Log10.h"
#include "engine/dsp/VectorExtensions.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/GlobalCrossfade.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
float peakToDb (float peak) noexcept
{
    // Levels below -100 dB are kept as they are; only silence reads as the floor.
    return peak > 1.0e-12f ? 20.0f * log10Of (peak) : HalQuorvelAudioProcessor::silentLevelDb;
}

/** The largest |x| of a block, 0 for an empty or silent one; NaN samples never count. The
    maximum of values that are all >= +0 does not depend on the order they are taken in, so four
    running maxima side by side give the same result as one. Also gathers the flags that show
    whether a sample was NaN or infinite (FiniteSamples). */
float peakOf (const float* x, int n, std::uint32_t& nonFiniteFlags) noexcept
{
    auto peak = 0.0f;
    int i = 0;

#if QUORVEL_VECTOR_EXTENSIONS
    using Float4 = float __attribute__ ((vector_size (16)));
    using Int4 = int __attribute__ ((vector_size (16)));
    using UInt4 = std::uint32_t __attribute__ ((vector_size (16)));
    const Int4 magnitudeBits = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    const UInt4 exponentStep = {0x00800000u, 0x00800000u, 0x00800000u, 0x00800000u};
    Float4 peaks = {0.0f, 0.0f, 0.0f, 0.0f};
    UInt4 flags = {0u, 0u, 0u, 0u};

    for (; i + 4 <= n; i += 4)
    {
        Float4 v;
        std::memcpy (&v, x + i, sizeof (v));
        const auto magnitudeInt = (Int4) v & magnitudeBits;
        const auto magnitude = (Float4) magnitudeInt;
        peaks = peaks < magnitude ? magnitude : peaks;
        flags |= (UInt4) magnitudeInt + exponentStep;
    }

    for (int k = 0; k < 4; ++k)
    {
        peak = juce::jmax (peak, peaks[k]);
        nonFiniteFlags |= flags[k];
    }
#endif

    for (; i < n; ++i)
    {
        peak = juce::jmax (peak, std::abs (x[i]));
        nonFiniteFlags |= FiniteSamples::nonFiniteFlag (x[i]);
    }

    return peak;
}
} // namespace

bool HalQuorvelAudioProcessor::applyGlobalMixAndMeter (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    float peaks[2] = {0.0f, 0.0f};
    std::uint32_t nonFiniteFlags = 0;
    const auto n = block.numSamples;
    const auto& mix = block.globalMix;
    const auto& bypass = block.bypassGain;

    for (int c = 0; c < block.numChannels; ++c)
    {
        auto* x = buffer.getWritePointer (c);
        const auto* dry = dryBuffer.getReadPointer (c);

        if (!mix.isRamp && !bypass.isRamp)
        {
            const auto wet = mix.value * juce::jlimit (0.0f, 1.0f, bypass.value);

            for (int i = 0; i < n; ++i)
                x[i] = GlobalCrossfade::sample (dry[i], x[i], wet);
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const auto wet = mix.valueAt (i) * juce::jlimit (0.0f, 1.0f, bypass.valueAt (i));
                x[i] = GlobalCrossfade::sample (dry[i], x[i], wet);
            }
        }

        peaks[c] = peakOf (x, n, nonFiniteFlags);
    }

    // The meter only shows the levels: they carry nothing another thread must see in order, so
    // the stores need no fence.
    outputPeakDb[0].store (peakToDb (peaks[0]), std::memory_order_relaxed);

    // With one channel the second level keeps its last value; the meter shows the first twice.
    if (block.numChannels > 1)
        outputPeakDb[1].store (peakToDb (peaks[1]), std::memory_order_relaxed);

    return !FiniteSamples::flagsShowNonFinite (nonFiniteFlags);
}
