#pragma once

#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterMappings.h"
#include "engine/dsp/ControlFunctions.h"
#include "engine/dsp/Decibels.h"
#include "engine/dsp/FilterBanks.h"
#include "engine/dsp/SaturationCurves.h"
#include "engine/dsp/SmoothedBlock.h"
#include "engine/dsp/TextureNoise.h"
#include "engine/dsp/VectorTanh.h"
#include "engine/render/BlockParameters.h"

#include <array>

/** Everything the renderer works out once per block before its sample loops: the parameter
    snapshot and the values derived from it (BlockParameters), the smoothed per-sample values of
    the block, which stages run, and the drive and make-up values of the running stages.

    The set-up fills it and the stages only read it, so each stage file can be read on its own
    against this one description of the block.
*/
struct HalQuorvelAudioProcessor::BlockSettings : BlockParameters
{
    /** Where the tone stage stands between its two characters. */
    enum class TonePosition
    {
        tilt,
        clarity,
        crossfade
    };

    int numSamples = 0;
    int numChannels = 0;
    double sampleRate = 44100.0;

    /** Highest corner any cut filter may take: 0.49 of the sample rate. */
    float maxCutFrequency = 20000.0f;

    /** Whether the parameter snapshot differs from the previous block's in some bit (or there
        was none since preparation); while it does not, the targets it sets stand as they are. */
    bool parametersMoved = true;

    bool textureOn = false;
    float textureAmount = 0.0f;

    //==============================================================================
    // The 27 per-sample values of the block, in the order they are filled.
    SmoothedBlock inputGain, outputGain;
    SmoothedBlock tubeMix, tapeMix, fetMix, punchMix, quorMix, warmthMix;
    SmoothedBlock clarityWeight, effectiveTape, globalMix, bypassGain, satTrim;
    SmoothedBlock quorWeight, quorterWeight, cleanWeight;
    SmoothedBlock inputTrim, outputTrim, tone;
    SmoothedBlock lowCutFreq, highCutFreq, outputHpfFreq, outputLpfFreq;
    SmoothedBlock lowCutOn, highCutOn, outputHpfOn, outputLpfOn;

    /** The input high-pass resonance, constant within a block. */
    float inputHighPassQ = 0.707f;

    //==============================================================================
    // Which stages run in this block.
    bool tubeRuns = false, tapeRuns = false, fetRuns = false;
    bool punchRuns = false, quorRuns = false, warmthRuns = false;
    bool toneRuns = false;

    /** Whether TAPE is out: neither running nor fading out after its hold, so that only its
        detector moves. */
    bool tapeIsOut() const noexcept { return !tapeRuns && !effectiveTape.isRamp && effectiveTape.value == 0.0f; }

    /** Whether the depth shelf, the saturation trim and the TAPE crosstalk run in a loop of their
        own: with the texture stage on. Without it nothing lies between them and the output
        stage, which then runs them in its own loop (depthInOutputStage). */
    bool depthRunsOnItsOwn = true;

    bool depthInOutputStage() const noexcept { return !depthRunsOnItsOwn; }

    /** The flag of the stages that run in every block: always true. */
    const bool runsInEveryBlock = true;

    /** How much of each channel TAPE leaks into the other, at full effect. */
    static constexpr float tapeCrosstalkAmount = 0.001f;

    // The tone and clarity smoothers as they stood before the block's values were filled.
    bool toneWasRamping = false, clarityWasRamping = false;
    float toneStartValue = 0.0f, toneTargetValue = 0.0f, clarityStartValue = 0.0f;

    TonePosition tonePosition = TonePosition::tilt;

    // Drive and make-up of the running stages: per sample while the amount ramps.
    SmoothedBlock tubeDrive, tubeMakeUp, fetMakeUp;
    SmoothedBlock punchDrive, punchMakeUp, quorDrive, quorMakeUp, warmthMakeUp;

    /** TAPE drive for the block, from the amount at the block's end. */
    float tapeDrive = 0.0f;

    /** WARMTH's working amount: its amount, 30 % less in CLEAN. */
    static float warmthAmountFor (float cleanWeight, float warmthMix) noexcept
    {
        return (1.0f - 0.3f * cleanWeight) * warmthMix;
    }
};
