#pragma once

#include "engine/dsp/FloatPair.h"
#include "engine/dsp/IirFilter.h"

/** Two channels' second-order IIR sections (IirFilter::Section) in the lanes of one FloatPair
    section: the same products and sums in the same order as IirFilter::Section::process, so each
    lane gives its channel's output to the last bit. */
struct IirSectionPair
{
    FloatPair b0, b1, b2, a1, a2;
    FloatPair s0, s1;

    static IirSectionPair of (const IirFilter::Section& a, const IirFilter::Section& b) noexcept
    {
        IirSectionPair p;
        p.b0 = {a.b0, b.b0};
        p.b1 = {a.b1, b.b1};
        p.b2 = {a.b2, b.b2};
        p.a1 = {a.a1, b.a1};
        p.a2 = {a.a2, b.a2};
        p.s0 = {a.s0, b.s0};
        p.s1 = {a.s1, b.s1};
        return p;
    }

    FloatPair process (FloatPair sample) noexcept
    {
        const auto output = (b0 * sample) + s0;
        s0 = (b1 * sample) - (a1 * output) + s1;
        s1 = (b2 * sample) - (a2 * output);
        return output;
    }

    /** Channel c's section (0 or 1), for IirFilter::storeSection. */
    IirFilter::Section lane (int c) const noexcept
    {
        const auto pick = [c] (FloatPair v) { return c == 0 ? v.first() : v.second(); };
        IirFilter::Section s;
        s.b0 = pick (b0);
        s.b1 = pick (b1);
        s.b2 = pick (b2);
        s.a1 = pick (a1);
        s.a2 = pick (a2);
        s.s0 = pick (s0);
        s.s1 = pick (s1);
        return s;
    }
};
