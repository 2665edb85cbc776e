#pragma once

#include "engine/dsp/FilterBanks.h"
#include "engine/dsp/SmoothedBlock.h"
#include "engine/render/CutFilterCorner.h"

/** The two cut filters of the input or the output side over all channels of a block: a high-pass
    and then a low-pass, each blended in by its on-weight. Both filters always run, so switching
    one on fades in a filter that is already settled.

    The channels run side by side, one sample of each at a time, with each filter's coefficients
    and state held in registers. A corner that stands still for the block is set once before the
    loop; a moving corner is set on every sample, as the filters need.
*/
struct CutFilterPair
{
    CutFilterBank& highPass;
    CutFilterBank& lowPass;
    const SmoothedBlock& highPassCorner;
    const SmoothedBlock& highPassOn;
    const SmoothedBlock& lowPassCorner;
    const SmoothedBlock& lowPassOn;
    float highestCorner;
    /** The high-pass resonance, or 0 to leave it as it is. */
    float highPassQ = 0.0f;

    /** input (c, i) gives the pair's input for sample i of channel c. */
    template <int numChannels, typename InputFn>
    void run (float* const* channels, int numSamples, InputFn&& input) const noexcept
    {
        CutFilter::Section hp[numChannels], lp[numChannels];

        const auto setHighPass = [this] (int c, int i)
        {
            const auto corner = CutFilterCorner::limit (highPassCorner.valueAt (i), highestCorner);

            if (highPassQ > 0.0f)
                CutFilterCorner::set (highPass[(size_t) c], corner, highPassQ);
            else
                CutFilterCorner::set (highPass[(size_t) c], corner);
        };

        const auto setLowPass = [this] (int c, int i) {
            CutFilterCorner::set (lowPass[(size_t) c],
                                  CutFilterCorner::limit (lowPassCorner.valueAt (i), highestCorner));
        };

        for (int c = 0; c < numChannels; ++c)
        {
            if (numSamples > 0)
            {
                setHighPass (c, 0);
                setLowPass (c, 0);
            }

            hp[c] = highPass[(size_t) c].section (0);
            lp[c] = lowPass[(size_t) c].section (0);
        }

        const auto highPassMoves = highPassCorner.isRamp, lowPassMoves = lowPassCorner.isRamp;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto highOn = highPassOn.valueAt (i);
            const auto lowOn = lowPassOn.valueAt (i);

            for (int c = 0; c < numChannels; ++c)
            {
                auto x = input (c, i);

                if (highPassMoves)
                {
                    setHighPass (c, i);
                    highPass[(size_t) c].refreshCoefficients (hp[c]);
                }

                const auto highPassed = hp[c].process (x);
                x = x + (highPassed - x) * highOn;

                if (lowPassMoves)
                {
                    setLowPass (c, i);
                    lowPass[(size_t) c].refreshCoefficients (lp[c]);
                }

                const auto lowPassed = lp[c].process (x);
                x = x + (lowPassed - x) * lowOn;

                channels[c][i] = x;
            }
        }

        for (int c = 0; c < numChannels; ++c)
        {
            highPass[(size_t) c].storeSection (0, hp[c]);
            lowPass[(size_t) c].storeSection (0, lp[c]);
        }
    }
};
