#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/Decibels.h"
#include "engine/dsp/LinearSmoother.h"

#include <vector>

/** One smoothed parameter over one block: either a per-sample ramp or a single constant.

    Settled parameters cost one value instead of a buffer, which lets the renderer skip per-sample
    work for everything that is not moving.
*/
struct SmoothedBlock
{
    const float* values = nullptr;
    float value = 0.0f;
    bool isRamp = false;

    /** The value at sample i. Most blocks stand still, so the loops are laid out for that. */
    float valueAt (int i) const noexcept { return QUORVEL_SELDOM (isRamp) ? values[i] : value; }
};

/** The ramp values of fillSmoothedBuffer and fillSmoothedGainBuffer, for a smoother that moves. */
SmoothedBlock fillSmoothedRamp (int n, LinearSmoother& smoother, std::vector<float>& buffer);
SmoothedBlock fillSmoothedGainRamp (int n, LinearSmoother& smoother, std::vector<float>& buffer);

/** Takes the next n values of a smoother: a constant block (advancing the smoother by n) when
    it is settled, else its n ramp values written into buffer, which is resized to n.

    The buffer is expected to have been sized for the largest block beforehand, so the resize
    does not allocate. The settled case, by far the most common, is inline: a block reads some
    thirty smoothers. A settled smoother already stands at its target (every way of ending a
    ramp sets the current value to the target), so advancing it would change nothing. */
inline SmoothedBlock fillSmoothedBuffer (int n, LinearSmoother& smoother, std::vector<float>& buffer)
{
    if (smoother.isSmoothing())
        return fillSmoothedRamp (n, smoother, buffer);

    return {nullptr, smoother.getCurrentValue(), false};
}

/** As fillSmoothedBuffer for a smoother that moves in decibels, giving linear gains. */
inline SmoothedBlock fillSmoothedGainBuffer (int n, LinearSmoother& smoother, std::vector<float>& buffer)
{
    if (smoother.isSmoothing())
        return fillSmoothedGainRamp (n, smoother, buffer);

    return {nullptr, decibelsToGain (smoother.getCurrentValue()), false};
}
