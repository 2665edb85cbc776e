// The output limiter ("SAFE" or "AGGRO"): instant attack towards -0.01 dB, a release of 150 ms or
// 10 ms that glides when the mode changes, a hard clip at -0.003 dB, and a weight that fades the
// limiter in and out over 23 ms.

#include "engine/render/BlockSettings.h"
#include "engine/render/LimiterLoop.h"

#include <cmath>

namespace
{
constexpr float limiterActiveLevel = 1.0e-6f;

/** A smoother's values for the block: per sample (in the buffer) while it ramps, else one value. */
SmoothedBlock takeLimiterValues (LinearSmoother& smoother, std::vector<float>& buffer, int n, bool clampToUnit)
{
    auto limit = [clampToUnit] (float v) { return clampToUnit ? juce::jlimit (0.0f, 1.0f, v) : v; };

    if (smoother.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
            buffer[(size_t) i] = limit (smoother.getNextValue());

        return {buffer.data(), 0.0f, true};
    }

    const auto value = limit (smoother.getCurrentValue());
    smoother.skip (n);
    return {nullptr, value, false};
}

} // namespace

void HalQuorvelAudioProcessor::processLimiter (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    const auto n = block.numSamples;

    if (!(limiterOnSmooth.getCurrentValue() > limiterActiveLevel ||
          limiterOnSmooth.getTargetValue() > limiterActiveLevel))
    {
        // Off and faded out: the gains start from unity next time it comes in.
        limiterOnSmooth.skip (n);
        limiterReleaseSmooth.skip (n);
        std::fill (limiterGain.begin(), limiterGain.end(), 1.0f);
        return;
    }

    const auto weight = takeLimiterValues (limiterOnSmooth, scratchBuffers[limiterWeightScratch], n, true);
    const auto release = takeLimiterValues (limiterReleaseSmooth, scratchBuffers[limiterReleaseScratch], n, false);

    auto* const* channels = buffer.getArrayOfWritePointers();

    LimiterLoop::limitBlock (channels, block.numChannels, limiterGain.data(), n, weight, release);
}
