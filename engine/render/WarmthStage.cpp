// WARMTH: a soft 12 kHz dip, a cubic into tanh driven by the amount itself, and a 35 Hz lift
// after it. CLEAN mode takes 30 % off the amount.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processWarmthStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    ChannelSections highPeaks (warmthHighPeak, block.numChannels), lowPeaks (warmthLowPeak, block.numChannels);
    float shaped[2][chunkLength], lifted[2][chunkLength], curve[chunkLength];
    float* const shapedChannels[2] = {shaped[0], shaped[1]};
    float* const liftedChannels[2] = {lifted[0], lifted[1]};

    const auto amountAt = [&] (int i)
    { return (1.0f - 0.3f * block.cleanWeight.valueAt (i)) * block.warmthMix.valueAt (i); };

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      // The dip, then the curve, then the lift, each over the whole piece.
                      highPeaks.process (channelsFrom (channels, block.numChannels, start).data(), shapedChannels,
                                         length);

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

                      lowPeaks.process (shapedChannels, liftedChannels, length);

                      for (int c = 0; c < block.numChannels; ++c)
                          for (int k = 0; k < length; ++k)
                              if (amountAt (start + k) > 1.0e-5f)
                                  channels[c][start + k] = lifted[c][k];
                  });
}
