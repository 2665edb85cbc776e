// WARMTH: a soft 12 kHz dip, a cubic into tanh driven by the amount itself, and a 35 Hz lift
// after it. CLEAN mode takes 30 % off the amount.

#include "engine/render/BlockSettings.h"

void HalQuorvelAudioProcessor::processWarmthStage (float* samples, int channel, const BlockSettings& block)
{
    auto& highPeak = warmthHighPeak[(size_t) channel];
    auto& lowPeak = warmthLowPeak[(size_t) channel];

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto x = samples[i];
        const auto hp = highPeak.processSample (x);
        const auto a = (1.0f - 0.3f * block.cleanWeight.valueAt (i)) * block.warmthMix.valueAt (i);

        if (a > 1.0e-5f)
        {
            const auto y = cubicTanhCurve (hp, 6.0f * a + 1.0f);
            samples[i] = lowPeak.processSample (y * block.warmthMakeUp.valueAt (i) * a + (1.0f - a) * hp);
        }
        else
        {
            // The low peak keeps following the signal so it has no stale tail when the stage
            // comes back; what it gives is not used.
            lowPeak.processSample (x);
        }
    }
}
