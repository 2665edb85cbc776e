#pragma once

#include "engine/dsp/FloatPair.h"
#include "engine/dsp/IirSectionPair.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

#include <type_traits>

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

/** A sample (a float, or both channels in a FloatPair) times the output trim and the output gain:
    the first step of the output side, in every way the renderer runs it. */
template <typename Value>
Value withOutputTrimAndGain (Value x, float trim, float gain) noexcept
{
    return x * trim * gain;
}

/** One sample of the channels (a float, or both in a FloatPair) through the depth shelf and the
    saturation trim, the TAPE crosstalk (with two channels) and the output gain and trim: the
    output filters' input when the depth runs in their loop. It holds the shelves by value, so
    that they stay in registers; take() and store() move them out of the bank and back. */
template <int numChannels>
struct DepthTrimAndGain
{
    std::conditional_t<numChannels == 2, IirSectionPair, IirFilter::Section> shelves;
    const Block& block;

    static DepthTrimAndGain take (IIRFilterBank& depthShelf, const Block& block) noexcept
    {
        if constexpr (numChannels == 2)
            return {IirSectionPair::of (depthShelf[0].section(), depthShelf[1].section()), block};
        else
            return {depthShelf[0].section(), block};
    }

    void store (IIRFilterBank& depthShelf) const noexcept
    {
        if constexpr (numChannels == 2)
            for (int c = 0; c < 2; ++c)
                depthShelf[(size_t) c].storeSection (shelves.lane (c));
        else
            depthShelf[0].storeSection (shelves);
    }

    QUORVEL_ALWAYS_INLINE ChannelValue<numChannels> operator() (ChannelValue<numChannels> x, int i) noexcept
    {
        x = shelvedAndTrimmed (shelves, x, block.satTrim.valueAt (i));

        if constexpr (numChannels == 2)
            x = withCrosstalk (x, block, i);

        return withOutputTrimAndGain (x, block.outputTrim.valueAt (i), block.outputGain.valueAt (i));
    }
};
} // namespace DepthTrimAndCrosstalk
