// TUBE: a presence peak into a driven tanh, blended in by the drive rather than by the amount, so
// the dry share falls slowly at low settings.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processTubeStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto numChannels = block.numChannels;
    ChannelSections peaks (tubePeak, numChannels);
    // The curve of each channel of a piece, one channel after the other.
    float curves[2 * chunkLength];

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      const auto pieces = channelsFrom (channels, numChannels, start);

                      // The peak, and driveTanh's argument beside its recursion ...
                      peaks.run (
                          length, [&pieces] (int c, int k) { return pieces[(size_t) c][k]; },
                          [&] (int c, int k, float y)
                          { curves[c * length + k] = driveTanhArgument (y, block.tubeDrive.valueAt (start + k)); });

                      // ... then its tanh for every channel at once, and the blend.
                      VectorTanh::process (curves, curves, numChannels * length);

                      for (int c = 0; c < numChannels; ++c)
                      {
                          auto* x = pieces[(size_t) c];
                          const auto* curve = curves + c * length;

                          for (int k = 0; k < length; ++k)
                          {
                              const auto g = block.tubeDrive.valueAt (start + k);
                              x[k] = curve[k] * block.tubeMakeUp.valueAt (start + k) * g + (1.0f - g) * x[k];
                          }
                      }
                  });
}
