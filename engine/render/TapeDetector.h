#pragma once

#include "engine/dsp/FloatPairMath.h"
#include "engine/dsp/LibraryLog10.h"
#include "engine/render/BlockSettings.h"

#include <cmath>
#include <cstring>
#include <limits>

/** The TAPE stage's level detector for one block: one envelope over the mean of the channels,
    giving the gain reduction in dB on every sample. Taken from the processor's state before the
    block's first sample and handed back after its last.

    It runs on every sample of every block, whether or not the stage is in, so that it is settled
    when the stage comes in.

    The reduction is a function of the envelope alone (and of the amount at that sample), and the
    envelope needs the previous sample's reduction only on release, and there only to choose the
    release pole: the fast one up to 1 dB, the slow one from 6 dB, a blend in between. So the
    envelope runs as a recursion of its own (follow()), which takes the level's logarithm only
    where the envelope lies between those two levels; reductionAt() gives the reduction of any
    envelope value, outside the recursion, wherever it is needed.
*/
struct TapeDetector
{
    static constexpr float floorDb = -160.0f;
    static constexpr float maxReductionDb = 60.0f;

    HalQuorvelAudioProcessor& processor;
    const SmoothedBlock& amount;
    IirFilter::Section highPass;
    float envelope;
    /** The reduction at the block's last sample so far; before the first sample, the previous
        block's. */
    float reductionDb;
    const float attackPole, fastReleasePole, slowReleasePole;
    /** The release pole from a reduction of 6 dB on, by the blend's own steps. */
    const float slowestReleasePole;
    /** While the amount stands still: an envelope below quietBelow gives no reduction, one below
        oneDbBelow at most 1 dB, one above sixDbAbove at least 6 dB. Each lies beyond its level by
        a margin far wider than the rounding of the level in dB. While the amount ramps they
        decide nothing. */
    const float quietBelow, oneDbBelow, sixDbAbove;

    TapeDetector (HalQuorvelAudioProcessor& p, const SmoothedBlock& tapeMix) :
        processor (p), amount (tapeMix), highPass (p.tapeDetectorHighPass.section()), envelope (p.tapeDetectorEnvelope),
        reductionDb (p.tapeGainReductionDb), attackPole (p.tapeDetectorAttackPole),
        fastReleasePole (p.tapeDetectorFastReleasePole), slowReleasePole (p.tapeDetectorSlowReleasePole),
        slowestReleasePole (releasePoleAfter (fastReleasePole, slowReleasePole, 6.0f)),
        quietBelow (tapeMix.isRamp ? 0.0f : levelsFor (p, tapeMix.value).quietBelow),
        oneDbBelow (tapeMix.isRamp ? 0.0f : levelsFor (p, tapeMix.value).oneDbBelow),
        sixDbAbove (tapeMix.isRamp ? std::numeric_limits<float>::infinity() : levelsFor (p, tapeMix.value).sixDbAbove)
    {
    }

    /** The levels of a constant amount, kept by the processor while the amount stands still:
        the same bits give the same levels. */
    static const TapeDetectorLevels& levelsFor (HalQuorvelAudioProcessor& p, float amountValue) noexcept
    {
        auto& levels = p.tapeDetectorLevels;

        if (!levels.valid || std::memcmp (&levels.amount, &amountValue, sizeof (float)) != 0)
        {
            levels.amount = amountValue;
            levels.valid = true;
            levels.quietBelow = levelOf (amountValue, 0.0, 1.0 - 1.0e-5);
            levels.oneDbBelow = levelOf (amountValue, 1.0, 1.0 - 1.0e-5);
            levels.sixDbAbove = levelOf (amountValue, 6.0, 1.0 + 1.0e-5);
        }

        return levels;
    }

    void store() const noexcept
    {
        processor.tapeDetectorHighPass.storeSection (highPass);
        processor.tapeDetectorEnvelope = envelope;
        processor.tapeGainReductionDb = reductionDb;
    }

    /** The high-passed magnitude of one sample of the mean of the channels, the envelope's
        input. */
    float highPassed (float sum) noexcept { return std::abs (highPass.process (sum)); }

    /** Moves the envelope by sample i's high-passed magnitude y. */
    void follow (float y, int i) noexcept
    {
        if (y > envelope)
        {
            envelope = (1.0f - attackPole) * y + attackPole * envelope;
        }
        else
        {
            const auto r = i == 0 ? releasePoleAfter (fastReleasePole, slowReleasePole, reductionDb)
                                  : releasePoleAfterEnvelope (envelope, i - 1);
            envelope = (1.0f - r) * y + r * envelope;
        }
    }

    /** One sample of the mean of the channels; returns the reduction in dB. */
    float step (float sum, int i) noexcept
    {
        follow (highPassed (sum), i);
        reductionDb = reductionAt (envelope, i);
        return reductionDb;
    }

    /** The reduction in dB that envelope value e gives at sample i. */
    float reductionAt (float e, int i) const noexcept
    {
        if (e < quietBelow)
            return 0.0f;

        const auto level = e > 0.0f ? juce::jmax (floorDb, 20.0f * libraryLog10 (e)) : floorDb;
        const auto threshold = -12.0f - 28.0f * amount.valueAt (i);
        return level > threshold ? juce::jlimit (0.0f, maxReductionDb, 0.75f * (level - threshold)) : 0.0f;
    }

    /** The gain of a reduction of r dB, half of which is made up again, at most maxMakeUpDb; no
        reduction gives a gain of exactly 1. Value is a float, or a FloatPair of two samples'
        reductions: the same steps either way. */
    template <typename Value>
    static Value gainFor (Value r, float maxMakeUpDb) noexcept
    {
        const auto half = r / 2.0f;
        const auto makeUpDb = Value (maxMakeUpDb);
        return ifEqual (r, Value (0.0f), Value (1.0f),
                        decibelsToGain (-r) * decibelsToGain (ifGreater (makeUpDb, half, half, makeUpDb)));
    }

    /** Sample x compressed by gain, with a gentle cubic on the gained sample, blended in by the
        mode's amount and the stage's weight e. */
    template <typename Value>
    static Value compress (Value x, Value gain, Value modeAmount, Value e, float cubicAmount) noexcept
    {
        const auto gx = gain * x;
        return x + modeAmount * e * (gx - cubicAmount * gx * gx * gx - x);
    }

    /** The mean of the channels at sample i, the detector's input. */
    static float meanOf (float* const* channels, int numChannels, int i) noexcept
    {
        return numChannels > 1 ? (channels[0][i] + channels[1][i]) / 2.0f : channels[0][i];
    }

private:
    /** The release slows from 50 ms to 200 ms as the previous reduction grows from 1 to 6 dB. */
    static float releasePoleAfter (float fast, float slow, float reduction) noexcept
    {
        if (!(reduction > 1.0f))
            return fast;

        const auto t = juce::jlimit (0.0f, 1.0f, (reduction - 1.0f) / 5.0f);
        return fast + (3.0f - 2.0f * t) * t * t * (slow - fast);
    }

    /** The release pole after sample i's envelope e, with the level's logarithm only where the
        envelope lies between the 1 dB and the 6 dB levels. */
    float releasePoleAfterEnvelope (float e, int i) const noexcept
    {
        if (e < oneDbBelow)
            return fastReleasePole;

        if (e > sixDbAbove)
            return slowestReleasePole;

        return releasePoleAfter (fastReleasePole, slowReleasePole, reductionAt (e, i));
    }

    /** The envelope at which a constant amount's reduction reaches reductionDb (0 dB at the
        threshold, 0.75 dB per dB above it), moved by the factor margin. */
    static float levelOf (float amountValue, double reductionDb, double margin) noexcept
    {
        const auto threshold = -12.0f - 28.0f * amountValue;
        return (float) (std::pow (10.0, ((double) threshold + reductionDb / 0.75) / 20.0) * margin);
    }
};
