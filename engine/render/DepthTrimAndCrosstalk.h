#pragma once

#include "engine/dsp/FloatPair.h"
#include "engine/render/BlockSettings.h"

/** The end of the saturation chain, per sample: the depth shelf times the saturation trim, and the
    TAPE crosstalk. The renderer runs them in a loop of their own or inside the output stage's
    loop; both take them from here. */
namespace DepthTrimAndCrosstalk
{
using Block = HalQuorvelAudioProcessor::BlockSettings;

/** A sample (a float, or both channels in a FloatPair) through the depth shelf (an IIR section, or
    a pair of them), times the saturation trim at that sample. */
template <typename Section, typename Value>
Value shelvedAndTrimmed (Section& shelf, Value x, float trim) noexcept
{
    return shelf.process (x) * trim;
}

/** Both channels at sample i with the TAPE crosstalk: each takes t times the other, l + t r and
    r + t l. */
inline FloatPair withCrosstalk (FloatPair x, const Block& block, int i) noexcept
{
    const auto t = Block::tapeCrosstalkAmount * block.effectiveTape.valueAt (i);
    return x + t * x.swapped();
}
} // namespace DepthTrimAndCrosstalk
