#pragma once

#include "engine/dsp/FloatPair.h"
#include "engine/dsp/IirFilter.h"

/** Two channels' second-order IIR sections in the lanes of one FloatPair section. */
struct IirSectionPair : IirFilter::BasicSection<FloatPair>
{
    static IirSectionPair of (const IirFilter::Section& a, const IirFilter::Section& b) noexcept
    {
        IirSectionPair p;
        p.forEachValue ([] (FloatPair& lanes, float first, float second) { lanes = {first, second}; }, a, b);
        return p;
    }

    /** Channel c's section (0 or 1), for IirFilter::storeSection. */
    IirFilter::Section lane (int c) const noexcept
    {
        IirFilter::Section s;
        s.forEachValue ([c] (float& value, FloatPair lanes) { value = lanes[c]; }, *this);
        return s;
    }
};
