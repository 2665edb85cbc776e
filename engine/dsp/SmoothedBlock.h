#pragma once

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

    float valueAt (int i) const noexcept { return isRamp ? values[i] : value; }
};

/** Takes the next n values of a smoother: a constant block (advancing the smoother by n) when
    it is settled, else its n ramp values written into buffer, which is resized to n.

    The buffer is expected to have been sized for the largest block beforehand, so the resize
    does not allocate. */
SmoothedBlock fillSmoothedBuffer (int n, LinearSmoother& smoother, std::vector<float>& buffer);

/** As fillSmoothedBuffer for a smoother that moves in decibels, giving linear gains. */
SmoothedBlock fillSmoothedGainBuffer (int n, LinearSmoother& smoother, std::vector<float>& buffer);
