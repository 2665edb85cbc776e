// PUNCH: a 3.5 kHz presence peak, then a soft cubic into tanh. Both the wet and the dry share are
// the filtered signal, so the peak is heard even at low drive.

#include "engine/render/BlockSettings.h"

void HalQuorvelAudioProcessor::processPunchStage (float* samples, int channel, const BlockSettings& block)
{
    auto& peak = punchPeak[(size_t) channel];

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto pk = peak.processSample (samples[i]);

        if (block.punchMix.valueAt (i) > 1.0e-5f)
        {
            const auto g = block.punchDrive.valueAt (i);
            const auto y = softCubicTanhCurve (pk, 3.0f * g + 1.0f);
            samples[i] = y * block.punchMakeUp.valueAt (i) * g + (1.0f - g) * pk;
        }
        else
        {
            samples[i] = pk;
        }
    }
}
