// WARMTH: a soft 12 kHz dip, a cubic into tanh driven by the amount itself, and a 35 Hz lift
// after it. CLEAN mode takes 30 % off the amount.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processWarmthStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    IirFilter::Section highPeaks[2], lowPeaks[2];
    float shaped[2][chunkLength], curve[chunkLength];

    for (int c = 0; c < block.numChannels; ++c)
    {
        highPeaks[c] = warmthHighPeak[(size_t) c].section();
        lowPeaks[c] = warmthLowPeak[(size_t) c].section();
    }

    const auto amountAt = [&] (int i)
    { return (1.0f - 0.3f * block.cleanWeight.valueAt (i)) * block.warmthMix.valueAt (i); };

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      // The dip, then the curve, then the lift, each over the whole piece.
                      forEachSampleAndChannel (block.numChannels, length,
                                               [&] (int c, int k)
                                               { shaped[c][k] = highPeaks[c].process (channels[c][start + k]); });

                      for (int c = 0; c < block.numChannels; ++c)
                      {
                          for (int k = 0; k < length; ++k)
                              curve[k] = cubicTanhArgument (shaped[c][k], 6.0f * amountAt (start + k) + 1.0f);

                          VectorTanh::process (curve, curve, length);

                          for (int k = 0; k < length; ++k)
                          {
                              const auto i = start + k;
                              const auto a = amountAt (i);
                              const auto hp = shaped[c][k];

                              if (a > 1.0e-5f)
                              {
                                  shaped[c][k] = curve[k] * block.warmthMakeUp.valueAt (i) * a + (1.0f - a) * hp;
                              }
                              else
                              {
                                  // The low peak keeps following the signal so it has no stale tail when
                                  // the stage comes back; what it gives is not used.
                                  shaped[c][k] = channels[c][i];
                              }
                          }
                      }

                      forEachSampleAndChannel (block.numChannels, length,
                                               [&] (int c, int k)
                                               {
                                                   const auto i = start + k;
                                                   const auto lifted = lowPeaks[c].process (shaped[c][k]);

                                                   if (amountAt (i) > 1.0e-5f)
                                                       channels[c][i] = lifted;
                                               });
                  });

    for (int c = 0; c < block.numChannels; ++c)
    {
        warmthHighPeak[(size_t) c].storeSection (highPeaks[c]);
        warmthLowPeak[(size_t) c].storeSection (lowPeaks[c]);
    }
}
