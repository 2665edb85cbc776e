#pragma once

#include "engine/dsp/CutFilter.h"
#include "engine/dsp/IirFilter.h"

#include <vector>

/** Per-channel state-variable cut filters: channel c runs through filter c, state slot 0. */
using CutFilterBank = std::vector<CutFilter>;

/** Per-channel IIR filters that all hold one shared coefficient set, so the bank has a single
    frequency response, independent channel states, and a coefficient change is one pointer
    assignment per channel. */
using IIRFilterBank = std::vector<IirFilter>;

/** Sizes a cut filter bank to the process spec's channel count and sets every filter to the given type,
    Q and corner, with its state cleared. Allocates. */
void prepareCutFilterBank (CutFilterBank& bank, juce::dsp::StateVariableTPTFilterType type, float q, float frequency,
                           const juce::dsp::ProcessSpec& spec);

/** Sizes an IIR bank to the channel count and clears every filter's state. New filters pass the
    signal through until a coefficient set is assigned; existing ones keep their set. Allocates. */
void prepareFilterBank (IIRFilterBank& bank, int numChannels);

/** Makes every filter of the bank hold the same coefficient set. The previous sets are released
    once no filter holds them. */
void assignBankCoefficients (IIRFilterBank& bank, const CoefficientSet& coefficients);
