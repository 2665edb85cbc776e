// TUBE: a presence peak into a driven tanh, blended in by the drive rather than by the amount, so
// the dry share falls slowly at low settings.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

void HalQuorvelAudioProcessor::processTubeStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    IirFilter::Section peaks[2];

    for (int c = 0; c < block.numChannels; ++c)
        peaks[c] = tubePeak[(size_t) c].section();

    forEachSampleAndChannel (block.numChannels, block.numSamples,
                             [&] (int c, int i)
                             {
                                 const auto x = channels[c][i];
                                 const auto g = block.tubeDrive.valueAt (i);
                                 const auto y = driveTanh (peaks[c].process (x), g);
                                 channels[c][i] = y * block.tubeMakeUp.valueAt (i) * g + (1.0f - g) * x;
                             });

    for (int c = 0; c < block.numChannels; ++c)
        tubePeak[(size_t) c].storeSection (peaks[c]);
}
