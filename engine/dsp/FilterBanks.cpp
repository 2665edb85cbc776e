/*
 * Sets up per-channel filter banks: cut filters take a sample rate, type, Q and corner, IIR
 * filters get a cleared state, and an IIR bank shares one coefficient set across its channels.
 */
#include "engine/dsp/FilterBanks.h"

void prepareCutFilterBank (CutFilterBank& bank, juce::dsp::StateVariableTPTFilterType type, float q, float frequency,
                           const juce::dsp::ProcessSpec& spec)
{
    bank.resize ((size_t) spec.numChannels);

    for (auto& filter : bank)
    {
        // This comes first because setCutoffFrequency asserts the corner is below half the sample
        // rate that prepare sets.
        filter.prepare (spec);
        filter.setResonance (q);
        filter.setType (type);
        filter.setCutoffFrequency (frequency);
        filter.reset();
    }
}

void prepareFilterBank (IIRFilterBank& bank, int numChannels)
{
    bank.resize ((size_t) juce::jmax (0, numChannels));

    for (auto& filter : bank)
        filter.reset();
}

void assignBankCoefficients (IIRFilterBank& bank, const CoefficientSet& coefficients)
{
    for (auto& filter : bank)
        filter.coefficients = coefficients;
}
