// WARMTH: a soft 12 kHz dip, a cubic into tanh driven by the amount itself, and a 35 Hz lift
// after it. CLEAN mode takes 30 % off the amount.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processWarmthStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto numChannels = block.numChannels;
    ChannelSections highPeaks (warmthHighPeak, numChannels), lowPeaks (warmthLowPeak, numChannels);
    // The dipped signal and the curve of each channel of a piece, one channel after the other.
    float dipped[2 * chunkLength], curves[2 * chunkLength];

    const auto amountWorkedOutAt = [&block] (int i)
    { return BlockSettings::warmthAmountFor (block.cleanWeight.valueAt (i), block.warmthMix.valueAt (i)); };
    // While neither of its parts ramps, the amount is worked out once for the block.
    const auto amountRamps = block.cleanWeight.isRamp || block.warmthMix.isRamp;
    const auto constantAmount = amountRamps ? 0.0f : amountWorkedOutAt (0);
    const auto amountAt = [&] (int i) { return amountRamps ? amountWorkedOutAt (i) : constantAmount; };

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      const auto pieces = channelsFrom (channels, numChannels, start);

                      // The dip, and cubicTanhCurve's argument beside its recursion ...
                      highPeaks.run (
                          length, [&pieces] (int c, int k) { return pieces[(size_t) c][k]; },
                          [&] (int c, int k, float y)
                          {
                              dipped[c * length + k] = y;
                              curves[c * length + k] = cubicTanhArgument (y, warmthCurveDrive (amountAt (start + k)));
                          });

                      // ... then its tanh for every channel at once ...
                      VectorTanh::process (curves, curves, numChannels * length);

                      // ... then the blend, and the lift beside it. The low peak keeps following the
                      // signal while the stage is out, so it has no stale tail when the stage comes
                      // back; what it gives then is not used.
                      lowPeaks.run (
                          length,
                          [&] (int c, int k)
                          {
                              const auto i = start + k;
                              const auto a = amountAt (i);
                              const auto j = c * length + k;

                              return a > activeAmount
                                         ? curves[j] * block.warmthMakeUp.valueAt (i) * a + (1.0f - a) * dipped[j]
                                         : pieces[(size_t) c][k];
                          },
                          [&] (int c, int k, float y)
                          {
                              if (amountAt (start + k) > activeAmount)
                                  pieces[(size_t) c][k] = y;
                          });
                  });
}
