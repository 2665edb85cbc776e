#pragma once

#include "engine/dsp/FloatPair.h"
#include "engine/dsp/Tangent.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

/** A state-variable (topology-preserving transform) filter on floats with the interface and the
    arithmetic of JUCE's dsp::StateVariableTPTFilter<float>: the same coefficient formulas and the
    same products and sums in the same order, so it gives the same output to the last bit. Only
    the tangent in the corner's coefficient is our own, tangentOf, whose float is the correctly
    rounded float of the true tangent but for rare arguments within a couple of double units of
    halfway between two floats.

    Its coefficients and per-channel state are open to the renderer's block loops through
    section() and storeSection(), so a loop can keep them in registers.
*/
class CutFilter
{
public:
    using Type = juce::dsp::StateVariableTPTFilterType;

    CutFilter() { update(); }

    void setType (Type newType) noexcept { filterType = newType; }
    Type getType() const noexcept { return filterType; }

    void setCutoffFrequency (float newCutoffFrequencyHz) noexcept
    {
        jassert (juce::isPositiveAndBelow (newCutoffFrequencyHz, (float) (sampleRate * 0.5)));
        cutoffFrequency = newCutoffFrequencyHz;
        update();
    }

    float getCutoffFrequency() const noexcept { return cutoffFrequency; }

    void setResonance (float newResonance) noexcept
    {
        jassert (newResonance > 0.0f);
        resonance = newResonance;
        update();
    }

    float getResonance() const noexcept { return resonance; }

    /** Sets the sample rate and gives every channel the ProcessSpec names a cleared state. Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        jassert (spec.sampleRate > 0);
        jassert (spec.numChannels > 0);
        sampleRate = spec.sampleRate;
        s1.resize (spec.numChannels);
        s2.resize (spec.numChannels);
        reset();
        update();
    }

    void reset() noexcept
    {
        std::fill (s1.begin(), s1.end(), 0.0f);
        std::fill (s2.begin(), s2.end(), 0.0f);
    }

    /** One sample of a channel, as JUCE's processSample. */
    float processSample (int channel, float inputValue) noexcept
    {
        auto s = section (channel);
        const auto output = s.process (inputValue);
        storeSection (channel, s);
        return output;
    }

    /** The coefficients and state of one channel, held by value for a block loop. Value is a
        float, or a FloatPair holding two channels' filters in its two lanes: the same operations
        in the same order either way. */
    template <typename Value>
    struct BasicSection
    {
        Value g{}, h{}, gPlusR2{};
        Value s1{}, s2{};
        Type type = Type::lowpass;

        /** The output of the filter's type; the states move the same way for every type. */
        Value process (Value inputValue) noexcept
        {
            return type == Type::highpass ? processAs<Type::highpass> (inputValue)
                                          : (type == Type::bandpass ? processAs<Type::bandpass> (inputValue)
                                                                    : processAs<Type::lowpass> (inputValue));
        }

        /** As process() for a section whose type is known where it is called. */
        template <Type outputType>
        Value processAs (Value inputValue) noexcept
        {
            const auto yHP = h * (inputValue - s1 * gPlusR2 - s2);
            const auto yBP = yHP * g + s1;
            s1 = yHP * g + yBP;
            const auto yLP = yBP * g + s2;
            s2 = yBP * g + yLP;

            if constexpr (outputType == Type::highpass)
                return yHP;
            else if constexpr (outputType == Type::bandpass)
                return yBP;
            else
                return yLP;
        }
    };

    using Section = BasicSection<float>;

    /** Two channels' sections in the lanes of one pair section, and back. */
    static BasicSection<FloatPair> pairOf (const Section& a, const Section& b) noexcept
    {
        BasicSection<FloatPair> p;
        p.g = {a.g, b.g};
        p.h = {a.h, b.h};
        p.gPlusR2 = {a.gPlusR2, b.gPlusR2};
        p.s1 = {a.s1, b.s1};
        p.s2 = {a.s2, b.s2};
        p.type = a.type;
        jassert (a.type == b.type);
        return p;
    }

    static Section lane (const BasicSection<FloatPair>& p, bool second) noexcept
    {
        Section s;
        s.g = second ? p.g.second() : p.g.first();
        s.h = second ? p.h.second() : p.h.first();
        s.gPlusR2 = second ? p.gPlusR2.second() : p.gPlusR2.first();
        s.s1 = second ? p.s1.second() : p.s1.first();
        s.s2 = second ? p.s2.second() : p.s2.first();
        s.type = p.type;
        return s;
    }

    Section section (int channel) const noexcept
    {
        Section s;
        s.g = g;
        s.h = h;
        s.gPlusR2 = g + R2;
        s.s1 = s1[(size_t) channel];
        s.s2 = s2[(size_t) channel];
        s.type = filterType;
        return s;
    }

    /** Takes the coefficients of the filter's current corner and resonance into a section,
        keeping the section's state. */
    void refreshCoefficients (Section& s) const noexcept
    {
        s.g = g;
        s.h = h;
        s.gPlusR2 = g + R2;
    }

    void storeSection (int channel, const Section& s) noexcept
    {
        s1[(size_t) channel] = s.s1;
        s2[(size_t) channel] = s.s2;
    }

private:
    void update() noexcept
    {
        g = (float) tangentOf (juce::MathConstants<double>::pi * (double) cutoffFrequency / sampleRate);
        R2 = (float) (1.0 / (double) resonance);
        h = (float) (1.0 / (1.0 + (double) (R2 * g) + (double) (g * g)));
    }

    Type filterType = Type::lowpass;
    double sampleRate = 44100.0;
    float cutoffFrequency = 1000.0f;
    float resonance = (float) (1.0 / std::sqrt (2.0));
    float g = 0.0f, h = 0.0f, R2 = 0.0f;

    // Each channel's state; two cleared channels until prepare() gives the real count.
    std::vector<float> s1 = std::vector<float> (2, 0.0f), s2 = std::vector<float> (2, 0.0f);
};
