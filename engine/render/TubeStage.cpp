// TUBE: a presence peak into a driven tanh, blended in by the drive rather than by the amount, so
// the dry share falls slowly at low settings.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processTubeStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    IirFilter::Section peaks[2];
    float peaked[2][chunkLength];

    for (int c = 0; c < block.numChannels; ++c)
        peaks[c] = tubePeak[(size_t) c].section();

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      forEachSampleAndChannel (block.numChannels, length,
                                               [&] (int c, int k)
                                               { peaked[c][k] = peaks[c].process (channels[c][start + k]); });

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

    for (int c = 0; c < block.numChannels; ++c)
        tubePeak[(size_t) c].storeSection (peaks[c]);
}
