// TUBE: a presence peak into a driven tanh, blended in by the drive rather than by the amount, so
// the dry share falls slowly at low settings.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processTubeStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    ChannelSections peaks (tubePeak, block.numChannels);
    float peaked[2][chunkLength];
    float* const peakedChannels[2] = {peaked[0], peaked[1]};

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      peaks.process (channelsFrom (channels, block.numChannels, start).data(), peakedChannels, length);

                      for (int c = 0; c < block.numChannels; ++c)
                      {
                          for (int k = 0; k < length; ++k)
                              peaked[c][k] = driveTanhArgument (peaked[c][k], block.tubeDrive.valueAt (start + k));

                          VectorTanh::process (peaked[c], peaked[c], length);

                          for (int k = 0; k < length; ++k)
                          {
                              const auto i = start + k;
                              const auto x = channels[c][i];
                              const auto g = block.tubeDrive.valueAt (i);
                              channels[c][i] = peaked[c][k] * block.tubeMakeUp.valueAt (i) * g + (1.0f - g) * x;
                          }
                      }
                  });
}
