#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstddef>

using CoefficientSet = juce::dsp::IIR::Coefficients<float>::Ptr;

/** A single-channel IIR filter on floats with the interface and the arithmetic of JUCE's
    dsp::IIR::Filter<float>: the same products and sums in the same order, so it gives the same
    output to the last bit.

    Unlike JUCE's filter, its state is open to the renderer's block loops: section() copies the
    coefficients and the state into a small value that a loop keeps in registers, and
    storeSection() writes the state back after the loop.
*/
class IirFilter
{
public:
    /** JUCE's default set, a first-order pass-through (1, 0, 1, 0). */
    IirFilter() : IirFilter (CoefficientSet (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f))) {}

    explicit IirFilter (CoefficientSet set) : coefficients (std::move (set)) { reset(); }

    /** The coefficient set; filters of one bank share it. */
    CoefficientSet coefficients;

    /** Sizes the state to the order of the current set and clears it. */
    void reset() noexcept
    {
        order = setOrder();
        jassert (order <= maxOrder);
        state.fill (0.0f);
    }

    float processSample (float sample) noexcept
    {
        check();
        const auto* c = coefficients->getRawCoefficients();
        const auto output = (c[0] * sample) + state[0];

        for (size_t j = 0; j + 1 < order; ++j)
            state[j] = (c[j + 1] * sample) - (c[order + j + 1] * output) + state[j + 1];

        state[order - 1] = (c[order] * sample) - (c[order * 2] * output);
        return output;
    }

    /** A second-order section: coefficients and state held by value for a block loop. A
        first-order set runs with its missing coefficients as zeros. Value is a float, or a
        FloatPair holding two channels' sections in its two lanes: the same products and sums in
        the same order either way, so each lane gives its channel's output to the last bit. */
    template <typename Value>
    struct BasicSection
    {
        Value b0 = Value (1.0f), b1 = Value (0.0f), b2 = Value (0.0f), a1 = Value (0.0f), a2 = Value (0.0f);
        Value s0 = Value (0.0f), s1 = Value (0.0f);

        Value process (Value sample) noexcept
        {
            const auto output = (b0 * sample) + s0;
            s0 = (b1 * sample) - (a1 * output) + s1;
            s1 = (b2 * sample) - (a2 * output);
            return output;
        }

        /** Calls fn with each coefficient and state value of this section and the same value of
            each of others, one member after the other. */
        template <typename Fn, typename... Others>
        void forEachValue (Fn&& fn, const Others&... others) noexcept
        {
            fn (b0, others.b0...);
            fn (b1, others.b1...);
            fn (b2, others.b2...);
            fn (a1, others.a1...);
            fn (a2, others.a2...);
            fn (s0, others.s0...);
            fn (s1, others.s1...);
        }
    };

    using Section = BasicSection<float>;

    Section section() noexcept
    {
        check();
        const auto* c = coefficients->getRawCoefficients();
        Section s;
        s.b0 = c[0];
        s.b1 = c[1];
        s.s0 = state[0];

        if (order == 2)
        {
            s.b2 = c[2];
            s.a1 = c[3];
            s.a2 = c[4];
            s.s1 = state[1];
        }
        else
        {
            s.a1 = c[2];
        }

        return s;
    }

    void storeSection (const Section& s) noexcept
    {
        state[0] = s.s0;

        if (order == 2)
            state[1] = s.s1;
    }

private:
    static constexpr size_t maxOrder = 2;

    /** JUCE's getFilterOrder() of the current set, worked out here so that it inlines. */
    size_t setOrder() const noexcept { return ((size_t) coefficients->coefficients.size() - 1) / 2; }

    /** As JUCE's filter: a set of another order than the state's clears the state. */
    void check() noexcept
    {
        if (order != setOrder())
            reset();
    }

    std::array<float, maxOrder> state{};
    size_t order = 0;
};
