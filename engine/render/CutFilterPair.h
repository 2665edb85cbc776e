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
        static_assert (numChannels == 1 || numChannels == 2);

        if (numSamples <= 0)
            return;

        for (int c = 0; c < numChannels; ++c)
        {
            setHighPass (c, 0);
            setLowPass (c, 0);
        }

        // Two named sections per filter rather than arrays, so that they stay in registers.
        auto hp0 = highPass[0].section (0), lp0 = lowPass[0].section (0);
        auto hp1 = numChannels == 2 ? highPass[1].section (0) : hp0;
        auto lp1 = numChannels == 2 ? lowPass[1].section (0) : lp0;

        const auto filterSample =
            [] (CutFilter::Section& hp, CutFilter::Section& lp, float x, float highOn, float lowOn)
        {
            const auto highPassed = hp.process (x);
            x = x + (highPassed - x) * highOn;
            const auto lowPassed = lp.process (x);
            return x + (lowPassed - x) * lowOn;
        };

        if (!highPassCorner.isRamp && !lowPassCorner.isRamp)
        {
            // Corners that stand still: nothing in the loop calls out, nothing leaves registers.
            for (int i = 0; i < numSamples; ++i)
            {
                const auto highOn = highPassOn.valueAt (i);
                const auto lowOn = lowPassOn.valueAt (i);
                const auto x0 = input (0, i);
                channels[0][i] = filterSample (hp0, lp0, x0, highOn, lowOn);

                if (numChannels == 2)
                {
                    const auto x1 = input (1, i);
                    channels[1][i] = filterSample (hp1, lp1, x1, highOn, lowOn);
                }
            }
        }
        else
        {
            // A moving corner is set on every sample, before each filter runs, as the filters
            // need.
            const auto movingSample = [&] (int c, int i, CutFilter::Section& hp, CutFilter::Section& lp)
            {
                auto x = input (c, i);

                if (highPassCorner.isRamp)
                {
                    setHighPass (c, i);
                    highPass[(size_t) c].refreshCoefficients (hp);
                }

                const auto highPassed = hp.process (x);
                x = x + (highPassed - x) * highPassOn.valueAt (i);

                if (lowPassCorner.isRamp)
                {
                    setLowPass (c, i);
                    lowPass[(size_t) c].refreshCoefficients (lp);
                }

                const auto lowPassed = lp.process (x);
                channels[c][i] = x + (lowPassed - x) * lowPassOn.valueAt (i);
            };

            for (int i = 0; i < numSamples; ++i)
            {
                movingSample (0, i, hp0, lp0);

                if (numChannels == 2)
                    movingSample (1, i, hp1, lp1);
            }
        }

        highPass[0].storeSection (0, hp0);
        lowPass[0].storeSection (0, lp0);

        if (numChannels == 2)
        {
            highPass[1].storeSection (0, hp1);
            lowPass[1].storeSection (0, lp1);
        }
    }

private:
    void setHighPass (int c, int i) const noexcept
    {
        const auto corner = CutFilterCorner::limit (highPassCorner.valueAt (i), highestCorner);

        if (highPassQ > 0.0f)
            CutFilterCorner::set (highPass[(size_t) c], corner, highPassQ);
        else
            CutFilterCorner::set (highPass[(size_t) c], corner);
    }

    void setLowPass (int c, int i) const noexcept
    {
        CutFilterCorner::set (lowPass[(size_t) c], CutFilterCorner::limit (lowPassCorner.valueAt (i), highestCorner));
    }
};
