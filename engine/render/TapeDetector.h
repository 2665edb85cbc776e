#pragma once

#include "engine/dsp/LibraryLog10.h"
#include "engine/render/BlockSettings.h"

#include <cmath>

/** The TAPE stage's level detector for one block: one envelope over the mean of the channels,
    giving the gain reduction in dB on every sample. Taken from the processor's state before the
    block's first sample and handed back after its last.

    It runs on every sample of every block, whether or not the stage is in, so that it is settled
    when the stage comes in.
*/
struct TapeDetector
{
    static constexpr float floorDb = -160.0f;
    static constexpr float maxReductionDb = 60.0f;

    HalQuorvelAudioProcessor& processor;
    const SmoothedBlock& amount;
    IirFilter::Section highPass;
    float envelope, reductionDb;
    /** While the amount stands still, an envelope below the threshold's level (by a margin far
        wider than the rounding of the level in dB) gives no reduction, so its level is not
        needed. */
    float quietBelow;

    TapeDetector (HalQuorvelAudioProcessor& p, const SmoothedBlock& tapeMix) :
        processor (p), amount (tapeMix), highPass (p.tapeDetectorHighPass.section()), envelope (p.tapeDetectorEnvelope),
        reductionDb (p.tapeGainReductionDb),
        quietBelow (tapeMix.isRamp
                        ? 0.0f
                        : (float) (std::pow (10.0, (double) (-12.0f - 28.0f * tapeMix.value) / 20.0) * (1.0 - 1.0e-5)))
    {
    }

    void store() const noexcept
    {
        processor.tapeDetectorHighPass.storeSection (highPass);
        processor.tapeDetectorEnvelope = envelope;
        processor.tapeGainReductionDb = reductionDb;
    }

    /** One sample of the mean of the channels; returns the reduction in dB. */
    float step (float sum, int i) noexcept
    {
        const auto y = std::abs (highPass.process (sum));

        if (y > envelope)
        {
            envelope = (1.0f - processor.tapeDetectorAttackPole) * y + processor.tapeDetectorAttackPole * envelope;
        }
        else
        {
            // The release slows from 50 ms to 200 ms as the previous reduction grows from 1 to 6
            // dB. Up to 1 dB it is the fast one exactly; testing for that first keeps the level's
            // logarithm off the envelope's sample-to-sample path while the reduction is small.
            const auto fast = processor.tapeDetectorFastReleasePole;
            auto r = fast;

            if (reductionDb > 1.0f)
            {
                const auto t = juce::jlimit (0.0f, 1.0f, (reductionDb - 1.0f) / 5.0f);
                r = fast + (3.0f - 2.0f * t) * t * t * (processor.tapeDetectorSlowReleasePole - fast);
            }

            envelope = (1.0f - r) * y + r * envelope;
        }

        if (envelope < quietBelow)
        {
            reductionDb = 0.0f;
            return reductionDb;
        }

        const auto level = envelope > 0.0f ? juce::jmax (floorDb, 20.0f * libraryLog10 (envelope)) : floorDb;
        const auto threshold = -12.0f - 28.0f * amount.valueAt (i);
        reductionDb = level > threshold ? juce::jlimit (0.0f, maxReductionDb, 0.75f * (level - threshold)) : 0.0f;
        return reductionDb;
    }

    /** The mean of the channels at sample i, the detector's input. */
    static float meanOf (float* const* channels, int numChannels, int i) noexcept
    {
        return numChannels > 1 ? (channels[0][i] + channels[1][i]) / 2.0f : channels[0][i];
    }
};
