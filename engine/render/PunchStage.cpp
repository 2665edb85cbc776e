// PUNCH: a 3.5 kHz presence peak, then a soft cubic into tanh. Both the wet and the dry share are
// the filtered signal, so the peak is heard even at low drive.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processPunchStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto numChannels = block.numChannels;
    ChannelSections peaks (punchPeak, numChannels);
    // The curve of each channel of a piece, one channel after the other.
    float curves[2 * chunkLength];

    forEachChunk (block.numSamples,
                  [&] (int start, int length)
                  {
                      const auto pieces = channelsFrom (channels, numChannels, start);

                      // The peak, then softCubicTanhCurve's argument of every channel ...
                      peaks.process (pieces.data(), pieces.data(), length);

                      for (int c = 0; c < numChannels; ++c)
                          for (int k = 0; k < length; ++k)
                              curves[c * length + k] = softCubicTanhArgument (
                                  pieces[(size_t) c][k], punchCurveDrive (block.punchDrive.valueAt (start + k)));

                      // ... then its tanh for every channel at once, and the blend.
                      VectorTanh::process (curves, curves, numChannels * length);

                      for (int c = 0; c < numChannels; ++c)
                      {
                          auto* pk = pieces[(size_t) c];
                          const auto* curve = curves + c * length;

                          for (int k = 0; k < length; ++k)
                          {
                              const auto i = start + k;

                              if (block.punchMix.valueAt (i) > activeAmount)
                              {
                                  const auto g = block.punchDrive.valueAt (i);
                                  pk[k] = curve[k] * block.punchMakeUp.valueAt (i) * g + (1.0f - g) * pk[k];
                              }
                          }
                      }
                  });
}
