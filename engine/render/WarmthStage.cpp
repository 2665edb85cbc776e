// WARMTH: a soft 12 kHz dip, a cubic into tanh driven by the amount itself, and a 35 Hz lift
// after it. CLEAN mode takes 30 % off the amount.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processWarmthStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    IirFilter::Section highPeaks[2], lowPeaks[2];

    for (int c = 0; c < block.numChannels; ++c)
    {
        highPeaks[c] = warmthHighPeak[(size_t) c].section();
        lowPeaks[c] = warmthLowPeak[(size_t) c].section();
    }

    forEachSampleAndChannel (block.numChannels, block.numSamples,
                             [&] (int c, int i)
                             {
                                 const auto x = channels[c][i];
                                 const auto hp = highPeaks[c].process (x);
                                 const auto a =
                                     (1.0f - 0.3f * block.cleanWeight.valueAt (i)) * block.warmthMix.valueAt (i);

                                 if (a > 1.0e-5f)
                                 {
                                     const auto y = cubicTanhCurve (hp, 6.0f * a + 1.0f);
                                     channels[c][i] =
                                         lowPeaks[c].process (y * block.warmthMakeUp.valueAt (i) * a + (1.0f - a) * hp);
                                 }
                                 else
                                 {
                                     // The low peak keeps following the signal so it has no stale tail when the stage
                                     // comes back; what it gives is not used.
                                     lowPeaks[c].process (x);
                                 }
                             });

    for (int c = 0; c < block.numChannels; ++c)
    {
        warmthHighPeak[(size_t) c].storeSection (highPeaks[c]);
        warmthLowPeak[(size_t) c].storeSection (lowPeaks[c]);
    }
}
