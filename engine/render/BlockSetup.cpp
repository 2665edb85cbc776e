// Everything the renderer does before its sample loops: the parameter snapshot, the smoothing
// targets, the dry copy, the per-block values, the stage holds, the drive and make-up values and
// the coefficient request.

#include "engine/dsp/FiniteSamples.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/CutFilterCorner.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
/** TAPE's switch turns on at this amount and off at or below the other, after its hold. */
constexpr float tapeOnAmount = 0.0015f;
constexpr float tapeOffAmount = 0.0007f;

// The make-up gain of each running stage in dB at full amount, taken off in proportion to it
// (TAPE's is in TapeStage.cpp).
constexpr float tubeMakeUpDbAtFull = 7.0f;
constexpr float cleanFetMakeUpDbAtFull = 5.0f;
constexpr float punchMakeUpDbAtFull = 2.5f;
constexpr float quorMakeUpDbAtFull = 6.0f;
constexpr float warmthMakeUpDbAtFull = 5.0f;

std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

/** Drive and make-up of one stage: per sample while its amount ramps, once otherwise. */
void fillDriveAndMakeUp (const SmoothedBlock& amount, float makeUpDbAtFull, int n, SmoothedBlock* drive,
                         std::vector<float>* driveBuffer, SmoothedBlock& makeUp, std::vector<float>& makeUpBuffer)
{
    if (amount.isRamp)
    {
        for (int i = 0; i < n; ++i)
        {
            const auto m = amount.values[i];

            if (drive != nullptr)
                (*driveBuffer)[(size_t) i] = driveCurve (m);

            makeUpBuffer[(size_t) i] = decibelsToGain (-makeUpDbAtFull * m);
        }

        if (drive != nullptr)
            *drive = {driveBuffer->data(), 0.0f, true};

        makeUp = {makeUpBuffer.data(), 0.0f, true};
        return;
    }

    if (drive != nullptr)
        *drive = {nullptr, driveCurve (amount.value), false};

    makeUp = {nullptr, decibelsToGain (-makeUpDbAtFull * amount.value), false};
}
} // namespace

bool HalQuorvelAudioProcessor::setUpBlock (juce::AudioBuffer<float>& buffer, BlockSettings& block)
{
    block.numSamples = buffer.getNumSamples();
    block.numChannels = juce::jmin (buffer.getNumChannels(), dryBuffer.getNumChannels(), (int) inputHighPass.size(), 2);

    // Nothing to render: no state may move, or the smoothers and holds would run ahead of the
    // audio.
    if (block.numSamples <= 0 || block.numChannels <= 0)
        return false;

    const auto n = block.numSamples;
    const auto fs = currentSampleRate;

    // processBlock hands over pieces of at most the prepared size, which every buffer has.
    jassert (n <= maxBlockSize);

    block.sampleRate = fs;
    block.maxCutFrequency = CutFilterCorner::highestFor (fs);

    // Texture settings, read once.
    block.textureOn = v3Enabled.load();
    const auto textureAmount = v3Amount.load (std::memory_order_relaxed);
    block.textureAmount = (!block.textureOn || textureAmount < 0.0f) ? 0.0f : juce::jmin (textureAmount, 5.0f);

    // Newly built coefficient sets.
    applyPendingCoefficients();

    // Parameter snapshot.
    readParameterSnapshot (block);

    updateLimiterRelease (block.clipMode);

    // Dry copy, for the automatic gain and the final crossfade. A sample that is not a number
    // or infinite (a fault upstream) is taken as silence, in the dry copy and in the block, so
    // that no filter's memory keeps it.
    for (int c = 0; c < block.numChannels; ++c)
    {
        if (FiniteSamples::copyFindingNonFinite (buffer.getReadPointer (c), dryBuffer.getWritePointer (c), n))
        {
            FiniteSamples::replaceNonFiniteWithSilence (buffer.getWritePointer (c), n);
            FiniteSamples::replaceNonFiniteWithSilence (dryBuffer.getWritePointer (c), n);
        }
    }

    stepTapeSwitch (block.tape, n);
    setSmootherTargets (block, block.parametersMoved);

    // The coefficient builder's inputs move at block rate.
    for (auto* slow : {&tapeMixSlow, &tapeDriveSlow, &tubeMixSlow, &punchMixSlow, &warmthMixSlow})
        if (slow->isSmoothing())
            slow->skip (n);

    // The depth gain steps once per block.
    updateDepthShelf (depthSmooth.getCurrentValue());
    depthSmooth.skip (n);

    // The input high-pass Q is constant within a block.
    block.inputHighPassQ = inputHpfQSmooth.getNextValue();

    if (n > 1)
        inputHpfQSmooth.skip (n - 1);

    fillBlockValues (block);
    stepActivityHolds (block);
    computeDriveAndMakeUp (block);

    // Ask for new coefficient sets when one of the builder's inputs has moved.
    updateCoefficientInputs (builderInputsFromSmoothers());

    // Per-block bookkeeping of the automatic gain and the TAPE drift.
    detectAutoGainChanges (block);
    stepTapeDrift();

    return true;
}

void HalQuorvelAudioProcessor::readParameterSnapshot (BlockSettings& block)
{
    // The same bits as the last block's snapshot give the same derived values; the bits are
    // compared as they are read.
    auto& cache = blockParameterCache;
    std::uint32_t differentBits = 0;

    for (size_t i = 0; i < block.parameters.size(); ++i)
    {
        const auto value = rawParameterValues[i]->load (std::memory_order_relaxed);
        block.parameters[i] = value;
        differentBits |= bitsOf (value) ^ bitsOf (cache.last.parameters[i]);
    }

    block.parametersMoved = !cache.valid || differentBits != 0;

    if (!block.parametersMoved)
    {
        static_cast<BlockParameters&> (block) = cache.last;
        return;
    }

    block.deriveFromParameters();

    // The automatic gain's signature of the new snapshot is worked out by its change detection.
    cache.last = block;
    cache.valid = true;
}

CoefficientInputs HalQuorvelAudioProcessor::builderInputsFromSmoothers() const noexcept
{
    return {(float) currentSampleRate,
            tapeDriveSlow.getCurrentValue(),
            tapeMixSlow.getCurrentValue(),
            tubeMixSlow.getCurrentValue(),
            punchMixSlow.getCurrentValue(),
            BlockSettings::warmthAmountFor (cleanWeightSmooth.getCurrentValue(), warmthMixSlow.getCurrentValue())};
}

void HalQuorvelAudioProcessor::updateLimiterRelease (int clipMode) noexcept
{
    if (clipMode != lastClipMode || std::abs (currentSampleRate - lastReleaseSampleRate) > 0.5)
        setLimiterRelease (clipMode);
}

void HalQuorvelAudioProcessor::setLimiterRelease (int clipMode) noexcept
{
    limiterReleaseCoefficient = clipReleaseCoefficient (clipMode, currentSampleRate);
    lastClipMode = clipMode;
    lastReleaseSampleRate = currentSampleRate;
}

void HalQuorvelAudioProcessor::stepTapeSwitch (float tape, int numSamples) noexcept
{
    // Between the two thresholds the stage keeps its previous state, so an amount hovering
    // around 0.1 % does not switch it on and off; switching off waits for 30 ms of blocks.
    tapeSwitchAmount = [&]
    {
        const auto fullHold = sampleRateConstants.tapeHoldLength;

        if (tape >= tapeOnAmount)
        {
            tapeActive = true;
            tapeHoldSamples = fullHold;
            return tape;
        }

        if (tape <= tapeOffAmount)
        {
            if (tapeHoldSamples < 1)
            {
                tapeActive = false;
                return 0.0f;
            }

            tapeHoldSamples = juce::jmax (0, tapeHoldSamples - numSamples);
            return tapeActive ? tape : 0.0f;
        }

        if (tapeActive)
        {
            tapeHoldSamples = fullHold;
            return tape;
        }

        return 0.0f;
    }();
}

void HalQuorvelAudioProcessor::fillBlockValues (BlockSettings& block)
{
    const auto n = block.numSamples;

    // The tone stage's hold and position look at the smoothers before they move.
    block.toneWasRamping = toneSmooth.isSmoothing();
    block.toneStartValue = toneSmooth.getCurrentValue();
    block.toneTargetValue = toneSmooth.getTargetValue();
    block.clarityWasRamping = clarityWeightSmooth.isSmoothing();
    block.clarityStartValue = clarityWeightSmooth.getCurrentValue();

    // A settled smoother's value is written in place: most of them are settled in most blocks.
    auto fill = [&] (SmoothedBlock& value, LinearSmoother& smoother, BlockValue slot)
    {
        if (smoother.isSmoothing())
        {
            value = fillSmoothedBuffer (n, smoother, blockBuffers[(size_t) slot]);
            return;
        }

        value.value = smoother.getCurrentValue();
        value.isRamp = false;
    };
    auto fillGain = [&] (SmoothedBlock& value, LinearSmoother& smoother, BlockValue slot, SettledGain& settled)
    {
        if (smoother.isSmoothing())
        {
            value = fillSmoothedGainBuffer (n, smoother, blockBuffers[(size_t) slot]);
            return;
        }

        value.value = settled.of (smoother.getCurrentValue());
        value.isRamp = false;
    };

    fill (block.inputGain, inputGainSmooth, inputGainValues);
    fill (block.outputGain, outputGainSmooth, outputGainValues);
    fill (block.tubeMix, tubeMixSmooth, tubeMixValues);
    fill (block.tapeMix, tapeMixSmooth, tapeMixValues);
    fill (block.fetMix, fetMixSmooth, fetMixValues);
    fill (block.punchMix, punchMixSmooth, punchMixValues);
    fill (block.quorMix, quorMixSmooth, quorMixValues);
    fill (block.warmthMix, warmthMixSmooth, warmthMixValues);
    fill (block.clarityWeight, clarityWeightSmooth, clarityWeightValues);
    fill (block.effectiveTape, effectiveTapeSmooth, effectiveTapeValues);
    fill (block.globalMix, globalMixSmooth, globalMixValues);
    fill (block.bypassGain, bypassGainSmooth, bypassGainValues);
    fillGain (block.satTrim, satTrimSmooth, satTrimValues, settledTrimGains[0]);
    fill (block.quorWeight, quorWeightSmooth, quorWeightValues);
    fill (block.quorterWeight, quorterWeightSmooth, quorterWeightValues);
    fill (block.cleanWeight, cleanWeightSmooth, cleanWeightValues);
    fillGain (block.inputTrim, inputTrimSmooth, inputTrimValues, settledTrimGains[1]);
    fillGain (block.outputTrim, outputTrimSmooth, outputTrimValues, settledTrimGains[2]);
    fill (block.tone, toneSmooth, toneValues);
    fill (block.lowCutFreq, lowCutFreqSmooth, lowCutFreqValues);
    fill (block.highCutFreq, highCutFreqSmooth, highCutFreqValues);
    fill (block.outputHpfFreq, outputHpfFreqSmooth, outputHpfFreqValues);
    fill (block.outputLpfFreq, outputLpfFreqSmooth, outputLpfFreqValues);
    fill (block.lowCutOn, lowCutOnSmooth, lowCutOnValues);
    fill (block.highCutOn, highCutOnSmooth, highCutOnValues);
    fill (block.outputHpfOn, outputHpfOnSmooth, outputHpfOnValues);
    fill (block.outputLpfOn, outputLpfOnSmooth, outputLpfOnValues);

    block.tapeDrive = tapeDriveFor (tapeMixSmooth.getCurrentValue());
}

void HalQuorvelAudioProcessor::stepActivityHolds (BlockSettings& block)
{
    const auto n = block.numSamples;
    const auto hold = sampleRateConstants.stageHoldLength;

    // The smoothed amounts are taken at the block's end, after the fill.
    auto step = [&] (int& counter, float amount, const LinearSmoother& smoother)
    { return stepActivityHold (counter, amount, smoother.getCurrentValue(), n, hold); };

    block.tubeRuns = step (stageHold.tube, block.tube, tubeMixSmooth);
    block.tapeRuns = step (stageHold.tape, block.tape, tapeMixSmooth);
    block.punchRuns = step (stageHold.punch, block.punch, punchMixSmooth);
    block.quorRuns = step (stageHold.quor, block.quor, quorMixSmooth);
    block.warmthRuns = step (stageHold.warmth, block.warmth, warmthMixSmooth);

    // Only the CLEAN form has filter and gain tails worth holding on to.
    if (block.mode == ModeIndex::clean)
        block.fetRuns = step (stageHold.fet, block.fet, fetMixSmooth);
    else
        block.fetRuns = block.fet > activeAmount || fetMixSmooth.getCurrentValue() > activeAmount;

    if (block.toneWasRamping || std::abs (block.toneStartValue) > activeAmount ||
        std::abs (block.toneTargetValue) > activeAmount)
        stageHold.tone = hold;
    else
        stageHold.tone = juce::jmax (0, stageHold.tone - n);

    block.toneRuns = stageHold.tone > 0;
    block.depthRunsOnItsOwn = block.textureOn;

    if (!block.clarityWasRamping && block.clarityStartValue < 0.001f)
        block.tonePosition = BlockSettings::TonePosition::tilt;
    else if (!block.clarityWasRamping && block.clarityStartValue > 0.999f)
        block.tonePosition = BlockSettings::TonePosition::clarity;
    else
        block.tonePosition = BlockSettings::TonePosition::crossfade;
}

void HalQuorvelAudioProcessor::computeDriveAndMakeUp (BlockSettings& block)
{
    const auto n = block.numSamples;
    auto& s = scratchBuffers;

    if (block.tubeRuns)
        fillDriveAndMakeUp (block.tubeMix, tubeMakeUpDbAtFull, n, &block.tubeDrive, &s[tubeDriveScratch],
                            block.tubeMakeUp, s[tubeMakeUpScratch]);

    if (block.fetRuns && block.mode == ModeIndex::clean)
        fillDriveAndMakeUp (block.fetMix, cleanFetMakeUpDbAtFull, n, nullptr, nullptr, block.fetMakeUp,
                            s[fetMakeUpScratch]);

    if (block.punchRuns)
        fillDriveAndMakeUp (block.punchMix, punchMakeUpDbAtFull, n, &block.punchDrive, &s[punchDriveScratch],
                            block.punchMakeUp, s[punchMakeUpScratch]);

    if (block.quorRuns)
        fillDriveAndMakeUp (block.quorMix, quorMakeUpDbAtFull, n, &block.quorDrive, &s[quorDriveScratch],
                            block.quorMakeUp, s[quorMakeUpScratch]);

    if (block.warmthRuns)
        fillDriveAndMakeUp (block.warmthMix, warmthMakeUpDbAtFull, n, nullptr, nullptr, block.warmthMakeUp,
                            s[warmthMakeUpScratch]);
}
