#pragma once

#include "engine/render/BlockSettings.h"
#include "engine/render/CutFilterPair.h"

/** The cut filters of the input and of the output side of a block. */
namespace ChainCutFilters
{
using Block = HalQuorvelAudioProcessor::BlockSettings;

inline CutFilterPair input (HalQuorvelAudioProcessor& p, const Block& block) noexcept
{
    return {p.inputHighPass,   p.inputLowPass,  block.lowCutFreq,      block.lowCutOn,
            block.highCutFreq, block.highCutOn, block.maxCutFrequency, block.inputHighPassQ};
}

inline CutFilterPair output (HalQuorvelAudioProcessor& p, const Block& block) noexcept
{
    return {p.outputHighPass,    p.outputLowPass,     block.outputHpfFreq,  block.outputHpfOn,
            block.outputLpfFreq, block.outputLpfOn, block.maxCutFrequency};
}
} // namespace ChainCutFilters
