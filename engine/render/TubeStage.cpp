// TUBE: a presence peak into a driven tanh, blended in by the drive rather than by the amount, so
// the dry share falls slowly at low settings.

#include "engine/render/BlockSettings.h"

void HalQuorvelAudioProcessor::processTubeStage (float* samples, int channel, const BlockSettings& block)
{
    auto& peak = tubePeak[(size_t) channel];

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto x = samples[i];
        const auto g = block.tubeDrive.valueAt (i);
        const auto y = driveTanh (peak.processSample (x), g);
        samples[i] = y * block.tubeMakeUp.valueAt (i) * g + (1.0f - g) * x;
    }
}
