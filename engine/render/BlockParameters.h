#pragma once

#include "engine/ParameterIds.h"
#include "engine/ParameterMappings.h"
#include "engine/dsp/Decibels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

/** A block's parameter snapshot, in ParameterIds order, and the values the renderer derives from
    it alone. They change only when a parameter moves, so the renderer keeps the last block's and
    works them out again only when the snapshot differs from it in some bit.
*/
struct BlockParameters
{
    std::array<float, ParameterIds::numParameters> parameters{};

    float parameter (ParameterIds::Index index) const noexcept { return parameters[(size_t) index]; }

    /** cleanMode as an index (ModeIndex); any other integer selects no mode (all weights 0). */
    int mode = ModeIndex::quor;
    ModeWeights selected;
    float tube = 0.0f, tape = 0.0f, fet = 0.0f, punch = 0.0f, quor = 0.0f, warmth = 0.0f;
    float lowCut = 0.0f, highCut = 0.0f, outputLowCut = 0.0f, outputHighCut = 0.0f;
    int clipMode = 0;
    bool autoGainOn = false;

    /** Works out the values above from the snapshot in parameters. */
    void deriveFromParameters() noexcept
    {
        namespace ID = ParameterIds;

        mode = choiceIndex (parameter (ID::cleanModeIndex));
        selected = modeWeightsFor (mode);

        tube = parameter (ID::tubeMixIndex) / 100.0f;
        tape = parameter (ID::tapeMixIndex) / 100.0f;
        fet = parameter (ID::fetMixIndex) / 100.0f;
        punch = parameter (ID::sslMixIndex) / 100.0f;
        quor = parameter (ID::ureiMixIndex) / 100.0f;
        warmth = parameter (ID::neveMixIndex) / 100.0f;

        lowCut = snapLowCutValue (parameter (ID::lowCutFreqIndex));
        highCut = snapHighCutFrequency (parameter (ID::highCutFreqIndex));
        outputLowCut = snapLowCutValue (parameter (ID::outputHpfIndex));
        outputHighCut = snapHighCutFrequency (parameter (ID::outputLpfIndex));

        clipMode = choiceIndex (parameter (ID::clipModeIndex));
        autoGainOn = parameter (ID::autoGainOnIndex) > 0.5f;
    }
};

/** The last block's parameters and the values worked out from them, for the next block to reuse
    while no parameter moves. Invalid until a block has filled it, and again after preparation,
    which gives the smoothers fresh targets. */
struct BlockParameterCache
{
    BlockParameters last;
    /** The automatic gain's change signature of last. */
    double autoGainSignature = 0.0;
    bool valid = false;
};

/** The linear gain of a settled smoother that moves in decibels, kept while its value stands
    still: the same bits give the same gain. */
struct SettledGain
{
    float decibels = 0.0f;
    float gain = 1.0f;
    bool valid = false;

    float of (float newDecibels) noexcept
    {
        if (!valid || std::memcmp (&decibels, &newDecibels, sizeof (float)) != 0)
        {
            decibels = newDecibels;
            gain = decibelsToGain (newDecibels);
            valid = true;
        }

        return gain;
    }
};

/** Per-block constants that follow the sample rate alone: the hold lengths in samples, worked out
    by preparation (and again by every restart of the render state). */
struct SampleRateConstants
{
    /** How long TAPE's switch stays on after its amount fell below the off threshold. */
    static constexpr double tapeHoldSeconds = 0.03;
    /** How long a stage keeps running after its amount reached zero. */
    static constexpr double stageHoldSeconds = 0.023;

    int tapeHoldLength = 1;
    int stageHoldLength = 1;

    static SampleRateConstants at (double sampleRate) noexcept
    {
        return {lengthOf (tapeHoldSeconds, sampleRate), lengthOf (stageHoldSeconds, sampleRate)};
    }

private:
    static int lengthOf (double seconds, double sampleRate) noexcept
    {
        return std::max (1, (int) std::lround (seconds * sampleRate));
    }
};

/** The TAPE detector's level thresholds for a settled amount; they cost three powers of ten, so
    they are kept while the amount stands still. */
struct TapeDetectorLevels
{
    float amount = 0.0f;
    bool valid = false;
    float quietBelow = 0.0f, oneDbBelow = 0.0f, sixDbAbove = 0.0f;
};
