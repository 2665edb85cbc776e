// PUNCH: a 3.5 kHz presence peak, then a soft cubic into tanh. Both the wet and the dry share are
// the filtered signal, so the peak is heard even at low drive.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processPunchStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    ChannelSections peaks (punchPeak, block.numChannels);
    float curve[chunkLength];

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      const auto pieces = channelsFrom (channels, block.numChannels, start);
                      peaks.process (pieces.data(), pieces.data(), length);

                      for (int c = 0; c < block.numChannels; ++c)
                      {
                          auto* pk = channels[c] + start;

                          for (int k = 0; k < length; ++k)
                              curve[k] =
                                  softCubicTanhArgument (pk[k], 3.0f * block.punchDrive.valueAt (start + k) + 1.0f);

                          VectorTanh::process (curve, curve, length);

                          for (int k = 0; k < length; ++k)
                          {
                              const auto i = start + k;

                              if (block.punchMix.valueAt (i) > 1.0e-5f)
                              {
                                  const auto g = block.punchDrive.valueAt (i);
                                  pk[k] = curve[k] * block.punchMakeUp.valueAt (i) * g + (1.0f - g) * pk[k];
                              }
                          }
                      }
                  });
}
