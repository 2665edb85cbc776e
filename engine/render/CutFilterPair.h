#pragma once

#include "engine/dsp/FilterBanks.h"
#include "engine/dsp/SmoothedBlock.h"
#include "engine/render/ChannelLoop.h"
#include "engine/render/CutFilterCorner.h"

/** The two cut filters of the input or the output side over all channels of a block: a high-pass
    and then a low-pass (their types are fixed when the banks are prepared), each blended in by
    its on-weight. Both filters always run, so switching one on fades in a filter that is already
    settled.

    The channels run side by side, one sample of each at a time, with each filter's coefficients
    and state held in registers; while the corners stand still the two channels share the lanes
    of one FloatPair section per filter. A corner that stands still for the block is set once
    before the loop; a moving corner is set on every sample, as the filters need.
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

    /** One filter of the pair over all channels, held by value for a block loop. */
    template <typename Value>
    using Section = CutFilter::BasicSection<Value>;

    /** input (i) gives the pair's input for sample i: a float with one channel, a FloatPair
        with the two channels in its lanes. The input is taken by value and handed back after the
        block, so a stateful input (one with a filter of its own) keeps its state in registers
        during the loop rather than behind a reference the sample stores might alias. */
    template <int numChannels, typename InputFn>
    InputFn run (float* const* channels, int numSamples, InputFn input) const noexcept
    {
        static_assert (numChannels == 1 || numChannels == 2);

        if (numSamples <= 0)
            return input;

        setCorners (numChannels);

        if (standsStill())
            runSettled<numChannels> (channels, numSamples, input);
        else
            runMoving<numChannels> (channels, numSamples, input);

        return input;
    }

    /** Both filters over a block whose corners stand still, one sample at a time, held by value
        so that a loop keeps them in registers: the channels side by side in the lanes of one
        section per filter. */
    template <int numChannels>
    struct Settled
    {
        Section<ChannelValue<numChannels>> hp, lp;
        const SmoothedBlock& highOn;
        const SmoothedBlock& lowOn;

        /** Sample i, x, through both filters, each blended in by its on-weight. */
        QUORVEL_ALWAYS_INLINE ChannelValue<numChannels> operator() (ChannelValue<numChannels> x, int i) noexcept
        {
            return filterSample (hp, lp, x, highOn.valueAt (i), lowOn.valueAt (i));
        }
    };

    /** Moves every channel's filters to the corners of the block's first sample; run() does
        this itself. */
    void setCorners (int numChannels) const noexcept
    {
        for (int c = 0; c < numChannels; ++c)
        {
            setHighPass (c, 0);
            setLowPass (c, 0);
        }
    }

    /** Whether both corners stand still for the block. */
    bool standsStill() const noexcept { return !highPassCorner.isRamp && !lowPassCorner.isRamp; }

    /** Whether the pair runs as the one-loop path runs it: corners and on-weights standing still
        for the block. */
    bool settledForOneLoop() const noexcept { return standsStill() && !highPassOn.isRamp && !lowPassOn.isRamp; }

    /** The filters of a block whose corners stand still, set to those corners (setCorners())
        and taken out for its loop; storeSettled() hands their state back after it. */
    template <int numChannels>
    Settled<numChannels> takeSettled() const noexcept
    {
        jassert (highPass[0].getType() == CutFilter::Type::highpass &&
                 lowPass[0].getType() == CutFilter::Type::lowpass);

        if constexpr (numChannels == 2)
            return {CutFilter::pairOf (highPass[0].section (0), highPass[1].section (0)),
                    CutFilter::pairOf (lowPass[0].section (0), lowPass[1].section (0)), highPassOn, lowPassOn};
        else
            return {highPass[0].section (0), lowPass[0].section (0), highPassOn, lowPassOn};
    }

    template <int numChannels>
    void storeSettled (const Settled<numChannels>& filters) const noexcept
    {
        if constexpr (numChannels == 2)
        {
            for (int c = 0; c < 2; ++c)
            {
                highPass[(size_t) c].storeSection (0, CutFilter::lane (filters.hp, c == 1));
                lowPass[(size_t) c].storeSection (0, CutFilter::lane (filters.lp, c == 1));
            }
        }
        else
        {
            highPass[0].storeSection (0, filters.hp);
            lowPass[0].storeSection (0, filters.lp);
        }
    }

    /** A filter's output blended into its input by the filter's on-weight: a float, or a value of
        the same lanes as the samples. */
    template <typename Value, typename Weight>
    static Value blendIn (Value x, Value filtered, Weight on) noexcept
    {
        return x + (filtered - x) * on;
    }

    /** One sample through both filters, each blended in by its on-weight, the output each
        filter gives fixed when the loop is compiled. Every loop over settled corners takes a
        sample through here. */
    template <typename Value, typename Weight>
    static Value filterSample (Section<Value>& hp, Section<Value>& lp, Value x, Weight highOn, Weight lowOn) noexcept
    {
        using Type = CutFilter::Type;
        x = blendIn (x, hp.template processAs<Type::highpass> (x), highOn);
        return blendIn (x, lp.template processAs<Type::lowpass> (x), lowOn);
    }

private:
    static float laneOf (float x, int) noexcept { return x; }
    static float laneOf (FloatPair x, int c) noexcept { return c == 0 ? x.first() : x.second(); }

    /** Corners that stand still: nothing in the loop calls out. */
    template <int numChannels, typename InputFn>
    void runSettled (float* const* channels, int numSamples, InputFn& input) const noexcept
    {
        auto filters = takeSettled<numChannels>();

        for (int i = 0; i < numSamples; ++i)
            storeChannels<numChannels> (channels, i, filters (input (i), i));

        storeSettled (filters);
    }

    /** A moving corner is set on every sample, before each filter runs, as the filters need. */
    template <int numChannels, typename InputFn>
    void runMoving (float* const* channels, int numSamples, InputFn& input) const noexcept
    {
        // Two named sections per filter rather than arrays, so that they stay in registers.
        auto hp0 = highPass[0].section (0), lp0 = lowPass[0].section (0);
        auto hp1 = numChannels == 2 ? highPass[1].section (0) : hp0;
        auto lp1 = numChannels == 2 ? lowPass[1].section (0) : lp0;

        // One filter of channel c at sample i: its corner set first when it moves.
        const auto throughFilter = [] (int c, int i, float x, CutFilterBank& bank, CutFilter::Section& section,
                                       const SmoothedBlock& corner, const SmoothedBlock& on, auto setCorner)
        {
            if (corner.isRamp)
            {
                setCorner (c, i);
                bank[(size_t) c].refreshCoefficients (section);
            }

            return blendIn (x, section.process (x), on.valueAt (i));
        };

        const auto movingSample = [&] (int c, int i, float x, CutFilter::Section& hp, CutFilter::Section& lp)
        {
            x = throughFilter (c, i, x, highPass, hp, highPassCorner, highPassOn,
                               [this] (int ch, int at) { setHighPass (ch, at); });
            channels[c][i] = throughFilter (c, i, x, lowPass, lp, lowPassCorner, lowPassOn,
                                            [this] (int ch, int at) { setLowPass (ch, at); });
        };

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = input (i);
            movingSample (0, i, laneOf (x, 0), hp0, lp0);

            if constexpr (numChannels == 2)
                movingSample (1, i, laneOf (x, 1), hp1, lp1);
        }

        highPass[0].storeSection (0, hp0);
        lowPass[0].storeSection (0, lp0);

        if constexpr (numChannels == 2)
        {
            highPass[1].storeSection (0, hp1);
            lowPass[1].storeSection (0, lp1);
        }
    }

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
