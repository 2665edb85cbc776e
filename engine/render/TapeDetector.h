#pragma once

#include "engine/dsp/FloatPairMath.h"
#include "engine/dsp/Log10.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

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
    /** The threshold in dB: thresholdDbAtNoAmount at amount 0, thresholdDbFallAtFull lower at
        full amount. */
    static constexpr float thresholdDbAtNoAmount = -12.0f, thresholdDbFallAtFull = 28.0f;
    /** dB of reduction per dB of level above the threshold. */
    static constexpr float reductionPerDbAbove = 0.75f;
    /** The release's band in dB of reduction: the fast pole up to fastReleaseUpToDb, the slow
        one's blend complete from slowestReleaseFromDb on. The idle levels (levelsFor) mark the
        same two edges. */
    static constexpr float fastReleaseUpToDb = 1.0f, slowestReleaseFromDb = 6.0f;
    /** The make-up's limit in dB, and the share of the gentle cubic, per unit of the block's
        drive. */
    static constexpr float maxMakeUpDbPerDrive = 2.0f, cubicAmountPerDrive = 0.07f;
    /** How much of the compression each character mode lets through (a share, by mode weight). */
    static constexpr float quorModeAmount = 0.4f, quorterModeAmount = 0.7f, cleanModeAmount = 0.23f;

    /** The threshold in dB at an amount. */
    static float thresholdDbFor (float amountValue) noexcept
    {
        return thresholdDbAtNoAmount - thresholdDbFallAtFull * amountValue;
    }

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
    /** The release pole of the block's first sample, after the previous block's reduction. */
    const float firstReleasePole;
    /** While the amount stands still: an envelope below quietBelow gives no reduction, one below
        oneDbBelow at most 1 dB, one above sixDbAbove at least 6 dB. Each lies beyond its level by
        a margin far wider than the rounding of the level in dB. While the amount ramps they
        decide nothing. */
    const float quietBelow, oneDbBelow, sixDbAbove;

    TapeDetector (HalQuorvelAudioProcessor& p, const SmoothedBlock& tapeMix) :
        processor (p), amount (tapeMix), highPass (p.tapeDetectorHighPass.section()), envelope (p.tapeDetectorEnvelope),
        reductionDb (p.tapeGainReductionDb), attackPole (p.tapeDetectorAttackPole),
        fastReleasePole (p.tapeDetectorFastReleasePole), slowReleasePole (p.tapeDetectorSlowReleasePole),
        slowestReleasePole (releasePoleAfter (fastReleasePole, slowReleasePole, slowestReleaseFromDb)),
        firstReleasePole (releasePoleAfter (fastReleasePole, slowReleasePole, reductionDb)),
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
            levels.oneDbBelow = levelOf (amountValue, (double) fastReleaseUpToDb, 1.0 - 1.0e-5);
            levels.sixDbAbove = levelOf (amountValue, (double) slowestReleaseFromDb, 1.0 + 1.0e-5);
        }

        return levels;
    }

    /** Whether the envelope the processor holds lies where a release needs the level's
        logarithm: between the 1 dB and the 6 dB levels of an amount that stands still. There
        each sample's step waits for the logarithm of the last one, a long recursion. */
    static bool releasesThroughLogarithm (HalQuorvelAudioProcessor& p, const SmoothedBlock& tapeMix) noexcept
    {
        if (tapeMix.isRamp)
            return false;

        const auto& levels = levelsFor (p, tapeMix.value);
        return !(p.tapeDetectorEnvelope < levels.oneDbBelow) && !(p.tapeDetectorEnvelope > levels.sixDbAbove);
    }

    void store() const noexcept
    {
        processor.tapeDetectorHighPass.storeSection (highPass);
        processor.tapeDetectorEnvelope = envelope;
        processor.tapeGainReductionDb = reductionDb;
    }

    /** The high-passed magnitude of one sample of the mean of the channels, the envelope's
        input. */
    QUORVEL_ALWAYS_INLINE float highPassed (float sum) noexcept { return std::abs (highPass.process (sum)); }

    /** Moves the envelope by sample i's high-passed magnitude y. */
    QUORVEL_ALWAYS_INLINE void follow (float y, int i) noexcept
    {
        if (y > envelope)
        {
            envelope = (1.0f - attackPole) * y + attackPole * envelope;
        }
        else
        {
            const auto r = i == 0 ? firstReleasePole : releasePoleAfterEnvelope (envelope, i - 1);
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
    QUORVEL_ALWAYS_INLINE float reductionAt (float e, int i) const noexcept
    {
        if (e < quietBelow)
            return 0.0f;

        const auto level = e > 0.0f ? juce::jmax (floorDb, 20.0f * log10Of (e)) : floorDb;
        const auto threshold = thresholdDbFor (amount.valueAt (i));
        return level > threshold ? juce::jlimit (0.0f, maxReductionDb, reductionPerDbAbove * (level - threshold))
                                 : 0.0f;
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

    /** The mean of one sample of every channel: the sample itself, or both lanes of a pair. */
    static float meanOf (float x) noexcept { return x; }
    static float meanOf (FloatPair x) noexcept { return (x.first() + x.second()) / 2.0f; }

    /** The compression's make-up limit and the share of its cubic, from the block's drive. */
    static float maxMakeUpDbFor (float drive) noexcept { return maxMakeUpDbPerDrive * drive; }
    static float cubicAmountFor (float drive) noexcept { return cubicAmountPerDrive * drive; }

    /** How much of the compression the mode weights let through at sample i. */
    static float modeAmountAt (const HalQuorvelAudioProcessor::BlockSettings& block, int i) noexcept
    {
        return quorModeAmount * block.quorWeight.valueAt (i) + quorterModeAmount * block.quorterWeight.valueAt (i) +
               cleanModeAmount * block.cleanWeight.valueAt (i);
    }

private:
    /** The release slows from 50 ms to 200 ms as the previous reduction grows from 1 to 6 dB. */
    static float releasePoleAfter (float fast, float slow, float reduction) noexcept
    {
        if (!(reduction > fastReleaseUpToDb))
            return fast;

        const auto t =
            juce::jlimit (0.0f, 1.0f, (reduction - fastReleaseUpToDb) / (slowestReleaseFromDb - fastReleaseUpToDb));
        return fast + (3.0f - 2.0f * t) * t * t * (slow - fast);
    }

    /** The release pole after sample i's envelope e, with the level's logarithm only where the
        envelope lies between the 1 dB and the 6 dB levels. */
    QUORVEL_ALWAYS_INLINE float releasePoleAfterEnvelope (float e, int i) const noexcept
    {
        if (e < oneDbBelow)
            return fastReleasePole;

        if (e > sixDbAbove)
            return slowestReleasePole;

        return releasePoleAfter (fastReleasePole, slowReleasePole, reductionAt (e, i));
    }

    /** The envelope at which a constant amount's reduction reaches reductionDb (0 dB at the
        threshold, reductionPerDbAbove dB per dB above it), moved by the factor margin. Defined in
        TapeDetector.cpp, so that its call of the C library's pow stays out of the block loops
        that build a detector: it runs only in a block whose amount is new. */
    static float levelOf (float amountValue, double reductionDb, double margin) noexcept;
};

/** The detector while the stage is out (neither running nor fading out), one sample of every
    channel at a time: a float for one channel, a FloatPair for two. The envelope follows the
    mean of the channels, and each sample passes as it is: the compression step would add
    0 x (a finite value) to it. Only a sample so large that its cube could overflow there goes
    through that step, with the stage's weight at 0, as it would with the stage in.

    Held by value in a block loop; finish() hands the detector back after the block. */
struct IdleTapeDetector
{
    TapeDetector detector;
    const HalQuorvelAudioProcessor::BlockSettings& block;

    IdleTapeDetector (HalQuorvelAudioProcessor& p, const HalQuorvelAudioProcessor::BlockSettings& b) noexcept :
        detector (p, b.tapeMix), block (b)
    {
    }

    /** Sample i of the channels, after the envelope has moved by it. */
    template <typename Value>
    QUORVEL_ALWAYS_INLINE Value operator() (Value x, int i) noexcept
    {
        detector.follow (detector.highPassed (TapeDetector::meanOf (x)), i);
        return passesAsItIs (x) ? x : compressed (x, i);
    }

    /** Moves the envelope by sample i of the channels, x, which the caller knows to pass as it
        is (passesAsItIs). */
    template <typename Value>
    QUORVEL_ALWAYS_INLINE void listen (Value x, int i) noexcept
    {
        detector.follow (detector.highPassed (TapeDetector::meanOf (x)), i);
    }

    /** Whether a sample of every channel leaves the detector as it came. */
    static bool passesAsItIs (float x) noexcept { return std::abs (x) < 1.0e12f; }
    static bool passesAsItIs (FloatPair x) noexcept { return passesAsItIs (x.first()) && passesAsItIs (x.second()); }

    /** After the block's last sample: its reduction is kept for the next block, and the
        detector goes back to the processor. */
    void finish (int numSamples) noexcept
    {
        if (numSamples > 0)
            detector.reductionDb = detector.reductionAt (detector.envelope, numSamples - 1);

        detector.store();
    }

private:
    QUORVEL_ALWAYS_INLINE float compressed (float x, int i) const noexcept
    {
        if (passesAsItIs (x))
            return x;

        const auto gain = TapeDetector::gainFor (detector.reductionAt (detector.envelope, i),
                                                 TapeDetector::maxMakeUpDbFor (block.tapeDrive));
        return TapeDetector::compress (x, gain, TapeDetector::modeAmountAt (block, i), 0.0f,
                                       TapeDetector::cubicAmountFor (block.tapeDrive));
    }

    QUORVEL_ALWAYS_INLINE FloatPair compressed (FloatPair x, int i) const noexcept
    {
        return {compressed (x.first(), i), compressed (x.second(), i)};
    }
};
