#pragma once

#include "engine/dsp/SmoothedBlock.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** The output limiter's sample loop over one block, and the shortcut that skips it for a block it
    would leave as it is. */
namespace LimiterLoop
{
constexpr float limiterThreshold = 0.9988487f; // -0.01 dB
constexpr float clipLevel = 0.9996546f;        // -0.003 dB

/** Whether every sample of the block lies within the threshold; NaN does not. */
inline bool withinThreshold (const float* x, int n) noexcept
{
    auto outside = 0;

    for (int i = 0; i < n; ++i)
        outside |= std::abs (x[i]) <= limiterThreshold ? 0 : 1;

    return outside == 0;
}

/** Whether limitChannels would leave each sample x as x + 0 and every gain at exactly 1, worked
    out without running it. With a gain of 1 and every sample within the threshold, the target is
    1 and the gain moves to (1 - r) * 1 + r * 1; for a release pole r in [0.5, 1], 1 - r is exact,
    so the sum is exactly 1 again. The clip then leaves x * 1 = x as it is, y - x is +0, and with
    a weight w from +0 to 1 the sample becomes x + (+0) * w = x + 0 (which turns -0 into +0). */
inline bool leavesBlockAsItIs (float* const* channels, int numChannels, const float* gains, int n,
                               const SmoothedBlock& weight, const SmoothedBlock& release) noexcept
{
    if (weight.isRamp || release.isRamp)
        return false;

    // A weight of -0 would keep a sample of -0 as it is: x + (+0) * (-0) = -0 + -0.
    if (!(!std::signbit (weight.value) && weight.value <= 1.0f && release.value >= 0.5f && release.value <= 1.0f))
        return false;

    for (int c = 0; c < numChannels; ++c)
        if (gains[c] != 1.0f || !withinThreshold (channels[c], n))
            return false;

    return true;
}

/** The limiter over all channels, side by side: each channel's gain follows its own peaks. */
template <int numChannels>
void limitChannels (float* const* channels, float* gains, int n, const SmoothedBlock& weight,
                    const SmoothedBlock& release) noexcept
{
    float f[numChannels];

    for (int c = 0; c < numChannels; ++c)
        f[c] = gains[c];

    for (int i = 0; i < n; ++i)
    {
        const auto r = release.valueAt (i);
        const auto w = weight.valueAt (i);

        for (int c = 0; c < numChannels; ++c)
        {
            auto* x = channels[c];
            const auto magnitude = std::abs (x[i]);
            const auto target = magnitude > limiterThreshold ? limiterThreshold / magnitude : 1.0f;

            f[c] = f[c] > target ? target : (1.0f - r) * target + r * f[c];

            const auto y = juce::jlimit (-clipLevel, clipLevel, x[i] * f[c]);
            x[i] = x[i] + (y - x[i]) * w;
        }
    }

    for (int c = 0; c < numChannels; ++c)
        gains[c] = f[c];
}
/** The limiter over a block: where the shortcut shows that the loop would leave every gain at 1
    and every sample x as x + 0, only that x + 0 (which turns -0 into +0), else the loop. */
inline void limitBlock (float* const* channels, int numChannels, float* gains, int n, const SmoothedBlock& weight,
                        const SmoothedBlock& release) noexcept
{
    if (leavesBlockAsItIs (channels, numChannels, gains, n, weight, release))
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < n; ++i)
                channels[c][i] = channels[c][i] + 0.0f;
    }
    else if (numChannels == 2)
    {
        limitChannels<2> (channels, gains, n, weight, release);
    }
    else
    {
        limitChannels<1> (channels, gains, n, weight, release);
    }
}
} // namespace LimiterLoop
