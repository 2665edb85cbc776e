#pragma once

#include "engine/dsp/CutFilter.h"

/** Moves one of the cut filters (a state-variable filter) to a corner and resonance.

    The filter recomputes its coefficients (a tangent in double precision) on every change, and
    they depend on nothing but the corner, the resonance and the sample rate. While a corner
    stands still the recomputation is skipped, which leaves the filter exactly as a fresh
    recomputation would: the output is the same to the last bit.
*/
struct CutFilterCorner
{
    static void set (CutFilter& filter, float cornerHz) noexcept
    {
        if (cornerHz != filter.getCutoffFrequency())
            filter.setCutoffFrequency (cornerHz);
    }

    static void set (CutFilter& filter, float cornerHz, float resonance) noexcept
    {
        if (resonance != filter.getResonance())
            filter.setResonance (resonance);

        set (filter, cornerHz);
    }

    /** The corner limited to 10 Hz .. the given highest corner (0.49 of the sample rate). */
    static float limit (float cornerHz, float highestHz) noexcept
    {
        return cornerHz < lowestHz ? lowestHz : (cornerHz > highestHz ? highestHz : cornerHz);
    }

    /** The highest corner at a sample rate: 0.49 of it. */
    static float highestFor (double sampleRate) noexcept { return (float) (0.49 * sampleRate); }

    static constexpr float lowestHz = 10.0f;
};
