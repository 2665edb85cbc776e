// prepareToPlay: sizes and seeds every piece of DSP state for a sample rate and block size.

#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/ParameterMappings.h"
#include "engine/dsp/ControlFunctions.h"
#include "engine/dsp/Decibels.h"
#include "engine/render/CutFilterCorner.h"

#include <algorithm>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using ID = ParameterIds::Index;

double usableSampleRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : HalQuorvelAudioProcessor::fallbackSampleRate;
}

/** Gives a bank its first set and sizes each filter's state for it now, so that the first block
    does not have to reallocate the state when it meets a set of a different order. */
void assignInitialSet (IIRFilterBank& bank, const CoefficientSet& set)
{
    assignBankCoefficients (bank, set);

    for (auto& filter : bank)
        filter.reset();
}
} // namespace

void HalQuorvelAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    seedInactiveSlotOnFirstPrepare();

    currentSampleRate = usableSampleRate (sampleRate);
    maxBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);

    const auto numChannels = juce::jmax (0, getTotalNumOutputChannels());
    const juce::dsp::ProcessSpec spec{currentSampleRate, (juce::uint32) maxBlockSize, (juce::uint32) numChannels};

    // Everything below is designed and seeded from this one snapshot, as a block would be.
    const auto parameters = readCurrentParameters();

    prepareFilterBanks (spec, parameters);

    dryBuffer.setSize (numChannels, maxBlockSize, false, false, true);

    for (auto& buffer : blockBuffers)
        buffer.resize ((size_t) maxBlockSize);

    // Sized here for the longest block, as the block buffers are: no block allocates.
    for (auto& scratch : scratchBuffers)
        ensureScratchSize (scratch, maxBlockSize);

    assignInitialCoefficients();
    prepareTapeState (numChannels);
    prepareFetAndLimiterState (numChannels);
    resetRenderState (parameters);
    autoGainBuffer.resize ((size_t) maxBlockSize);

    // The builder's first design is for the seeded slow smoothers, through the function every
    // block asks with: the first block finds nothing to ask for.
    lastRequestedInputs = builderInputsFromSmoothers();
    requestCoefficientRebuild (lastRequestedInputs);

    // Bundles asked for before this request were designed for what preparation has replaced: the
    // renderer drops them. The banks hold the initial sets until this request is answered.
    preparationRequestSerial = lastRequestSerial;
    appliedRequestSerial = lastRequestSerial - 1;
}

BlockParameters HalQuorvelAudioProcessor::readCurrentParameters() const noexcept
{
    BlockParameters parameters;

    for (size_t i = 0; i < parameters.parameters.size(); ++i)
        parameters.parameters[i] = readRawParameter ((ID) i);

    parameters.deriveFromParameters();
    return parameters;
}

void HalQuorvelAudioProcessor::prepareFilterBanks (const juce::dsp::ProcessSpec& spec,
                                                   const BlockParameters& parameters)
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    const auto numChannels = (int) spec.numChannels;

    // The corners and the resonance the smoothers are seeded with (the targets of their rows),
    // limited as a block limits them.
    const auto highest = CutFilterCorner::highestFor (spec.sampleRate);
    const auto corner = [&] (LinearSmoother HalQuorvelAudioProcessor::*smoother)
    { return CutFilterCorner::limit (parameterSmoothedTarget (smoother, parameters), highest); };

    prepareCutFilterBank (inputHighPass, Type::highpass,
                          parameterSmoothedTarget (&HalQuorvelAudioProcessor::inputHpfQSmooth, parameters),
                          corner (&HalQuorvelAudioProcessor::lowCutFreqSmooth), spec);
    prepareCutFilterBank (inputLowPass, Type::lowpass, 0.707f, corner (&HalQuorvelAudioProcessor::highCutFreqSmooth),
                          spec);

    for (auto* bank :
         {&tiltBrightLowShelf, &tiltBrightHighShelf, &tiltDarkLowShelf, &tiltDarkHighShelf, &clarityBrightShelf,
          &clarityDarkShelf, &punchPeak, &tubePeak, &warmthHighPeak, &warmthLowPeak, &tapeLowPeak, &tapePreEmphasis,
          &tapeDeEmphasis, &tapeHighPass, &tapeShelf4k, &tapeShelf10k, &tapeMidPeak, &tapeHeadBump})
        prepareFilterBank (*bank, numChannels);

    prepareCutFilterBank (outputHighPass, Type::highpass, 0.707f,
                          corner (&HalQuorvelAudioProcessor::outputHpfFreqSmooth), spec);
    prepareCutFilterBank (outputLowPass, Type::lowpass, 0.707f, corner (&HalQuorvelAudioProcessor::outputLpfFreqSmooth),
                          spec);

    prepareFilterBank (depthShelf, numChannels);

    // tapeLowPeak keeps its set until the builder's first bundle. A new filter's pass-through
    // set is first order, and the bundle's second-order set would make it reallocate its state
    // on the audio thread; a second-order pass-through sounds the same and avoids that.
    const CoefficientSet passThrough (new Coefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));

    for (auto& filter : tapeLowPeak)
    {
        if (filter.coefficients->getFilterOrder() != 2)
        {
            filter.coefficients = passThrough;
            filter.reset();
        }
    }
}

void HalQuorvelAudioProcessor::assignInitialCoefficients()
{
    const auto fs = currentSampleRate;

    auto lowShelf = [fs] (float hz, float q, float decibels)
    { return Coefficients::makeLowShelf (fs, designFrequency (hz, fs), q, decibelsToGain (decibels)); };
    auto highShelf = [fs] (float hz, float q, float decibels)
    { return Coefficients::makeHighShelf (fs, designFrequency (hz, fs), q, decibelsToGain (decibels)); };
    auto peak = [fs] (float hz, float q, float decibels)
    { return Coefficients::makePeakFilter (fs, designFrequency (hz, fs), q, decibelsToGain (decibels)); };
    auto highPass = [fs] (float hz, float q) { return Coefficients::makeHighPass (fs, designFrequency (hz, fs), q); };

    assignInitialSet (tiltBrightLowShelf, lowShelf (550.0f, 0.55f, -6.0f));
    assignInitialSet (tiltBrightHighShelf, highShelf (550.0f, 0.55f, 6.0f));
    assignInitialSet (tiltDarkLowShelf, lowShelf (550.0f, 0.55f, 6.0f));
    assignInitialSet (tiltDarkHighShelf, highShelf (550.0f, 0.55f, -6.0f));
    assignInitialSet (clarityBrightShelf, highShelf (4000.0f, 0.45f, 12.0f));
    assignInitialSet (clarityDarkShelf, highShelf (4000.0f, 0.45f, -12.0f));
    // The depth shelf's set is the renderer's own, redesigned in place; a set made here instead
    // would be freed by the first block when the renderer puts its own back.
    *depthShelfCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowShelf (fs, designFrequency (90.0f, fs),
                                                                                      0.707f, decibelsToGain (0.0f));
    assignInitialSet (depthShelf, depthShelfCoefficients);
    assignInitialSet (tapePreEmphasis, highShelf (7000.0f, 0.707f, 2.0f));
    assignInitialSet (tapeDeEmphasis, highShelf (7000.0f, 0.707f, -2.0f));
    assignInitialSet (tapeHighPass, highPass (700.0f, 0.707f));
    assignInitialSet (tapeShelf4k, highShelf (4000.0f, 0.707f, 0.0f));
    assignInitialSet (tapeShelf10k, highShelf (10000.0f, 0.707f, 0.0f));
    assignInitialSet (tapeMidPeak, peak (752.0f, 0.5f, 0.0f));
    assignInitialSet (tapeHeadBump, peak (80.0f, 0.3f, 6.0f));
    assignInitialSet (punchPeak, peak (3500.0f, 0.6f, 0.0f));
    assignInitialSet (tubePeak, peak (1500.0f, 0.707f, 0.0f));
    assignInitialSet (warmthHighPeak, peak (12000.0f, 1.4f, 0.0f));
    assignInitialSet (warmthLowPeak, peak (35.0f, 0.6f, 0.0f));
}

void HalQuorvelAudioProcessor::prepareTapeState (int numChannels)
{
    const auto fs = currentSampleRate;
    const auto fsFloat = (float) fs;

    for (size_t i = 0; i < tapeCutoffTable.size(); ++i)
    {
        const auto cornerHz = 18000.0f - 6000.0f * (float) i / 256.0f;
        tapeCutoffTable[i] = 1.0f - std::exp (-2.0f * juce::MathConstants<float>::pi * cornerHz / fsFloat);
    }

    tapeTableScale = 3200.0f;
    tapeSatEnvelope.resize ((size_t) numChannels);
    tapeLowpassState.resize ((size_t) numChannels);

    tapeEnvelopeAttackPole = timeConstantCoefficient (0.5, fs);
    tapeEnvelopeReleasePole = timeConstantCoefficient (10.0, fs);
    driftPole = timeConstantCoefficient (1000.0, fs);

    tapeDetectorAttackPole = timeConstantCoefficient (4.0, fs);
    tapeDetectorFastReleasePole = timeConstantCoefficient (50.0, fs);
    tapeDetectorSlowReleasePole = timeConstantCoefficient (200.0, fs);

    tapeDetectorHighPass.reset();
    tapeDetectorHighPass.coefficients = Coefficients::makeHighPass (fs, designFrequency (90.0f, fs), 0.707f);
    tapeDetectorHighPass.reset();
}

void HalQuorvelAudioProcessor::prepareFetAndLimiterState (int numChannels)
{
    const auto fs = currentSampleRate;
    const auto channels = (size_t) numChannels;

    fetEnvelope.resize (channels);
    fetCleanAttackPole = timeConstantCoefficient (1.0, fs);
    fetCleanReleasePole = timeConstantCoefficient (35.0, fs);
    fetCleanSlowReleasePole = std::pow (fetCleanReleasePole, 0.71428573f);
    fetCleanGainIncrement = timeConstantIncrement (2.0, fs);
    fetAttackPole = timeConstantCoefficient (0.1, fs);
    fetReleasePole = fetCleanReleasePole;
    fetSmoothedGain.resize (channels);
    fetPreviousGain.resize (channels);
    fetTargetGain.resize (channels);
    fetGainCountdown.resize (channels);

    prepareFilterBank (fetDcBlocker, numChannels);
    assignInitialSet (fetDcBlocker, Coefficients::makeHighPass (fs, designFrequency (15.0f, fs), 0.707f));

    limiterGain.resize (channels);
}

void HalQuorvelAudioProcessor::resetRenderState (const BlockParameters& parameters) noexcept
{
    for (auto* bank : {&inputHighPass, &inputLowPass, &outputHighPass, &outputLowPass})
        for (auto& filter : *bank)
            filter.reset();

    for (auto* bank : {&tiltBrightLowShelf, &tiltBrightHighShelf, &tiltDarkLowShelf, &tiltDarkHighShelf,
                       &clarityBrightShelf, &clarityDarkShelf,    &depthShelf,       &tapePreEmphasis,
                       &tapeDeEmphasis,     &tapeHighPass,        &tapeShelf4k,      &tapeShelf10k,
                       &tapeMidPeak,        &tapeLowPeak,         &tapeHeadBump,     &punchPeak,
                       &tubePeak,           &warmthHighPeak,      &warmthLowPeak,    &fetDcBlocker})
        for (auto& filter : *bank)
            filter.reset();

    tapeDetectorHighPass.reset();

    // TAPE
    std::fill (tapeSatEnvelope.begin(), tapeSatEnvelope.end(), 0.0f);
    std::fill (tapeLowpassState.begin(), tapeLowpassState.end(), 0.0f);
    driftWalk = 0.0f;
    driftSmoothed = 0.0f;
    tapeDetectorEnvelope = 0.0f;
    tapeGainReductionDb = 0.0f;

    // FET and limiter
    std::fill (fetEnvelope.begin(), fetEnvelope.end(), 0.0f);
    std::fill (fetSmoothedGain.begin(), fetSmoothedGain.end(), 1.0f);
    std::fill (fetPreviousGain.begin(), fetPreviousGain.end(), 1.0f);
    std::fill (fetTargetGain.begin(), fetTargetGain.end(), 1.0f);
    std::fill (fetGainCountdown.begin(), fetGainCountdown.end(), 0);
    std::fill (limiterGain.begin(), limiterGain.end(), 1.0f);

    const auto toneHold = stageHold.tone;
    stageHold = {};
    stageHold.tone = toneHold;

    sampleRateConstants = SampleRateConstants::at (currentSampleRate);
    seedSmoothers (parameters);

    // The smoothers start from new targets: the next block sets them all again.
    blockParameterCache.valid = false;

    // The renderer redesigns the depth shelf in the next block, whatever the gain.
    lastDepthGain = notANumber;
    lastDepthSampleRate = 0.0;

    autoGainState.reset (currentSampleRate, parameters.parameter (ID::inputGainIndex), parameters.autoGainOn);
}

void HalQuorvelAudioProcessor::seedSmoothers (const BlockParameters& parameters)
{
    // What the per-block rows read, worked out afresh for these parameters.
    setLimiterRelease (parameters.clipMode);
    tapeActive = false;
    tapeHoldSamples = 0;
    stepTapeSwitch (parameters.tape, 0);

    const auto seed = [&] (const auto& row, float target)
    {
        auto& smoother = this->*row.smoother;
        smoother.reset (currentSampleRate, row.rampSeconds);
        smoother.setCurrentAndTargetValue (target);
    };

    for (const auto& row : parameterSmoothedValues)
        seed (row, row.target (parameters));

    for (const auto& row : perBlockSmoothedValues)
        seed (row, row.target (*this));
}

float HalQuorvelAudioProcessor::parameterSmoothedTarget (LinearSmoother HalQuorvelAudioProcessor::*smoother,
                                                         const BlockParameters& parameters) noexcept
{
    for (const auto& row : parameterSmoothedValues)
        if (row.smoother == smoother)
            return row.target (parameters);

    jassertfalse; // not a smoother of the parameter table
    return 0.0f;
}
