/*
 * Fills the caller's buffer with a moving smoother's next n values, either as they are or
 * converted from decibels to linear gains, and returns a ramp block that reads from that buffer.
 */
#include "engine/dsp/SmoothedBlock.h"

SmoothedBlock fillSmoothedRamp (int n, LinearSmoother& smoother, std::vector<float>& buffer)
{
    // A negative n is clamped to 0, giving an empty buffer instead of a wrapped size_t.
    buffer.resize ((size_t) juce::jmax (0, n));

    for (auto& v : buffer)
        v = smoother.getNextValue();

    // The block points into buffer, so it holds only until buffer is next resized or destroyed.
    return {buffer.data(), 0.0f, true};
}

SmoothedBlock fillSmoothedGainRamp (int n, LinearSmoother& smoother, std::vector<float>& buffer)
{
    buffer.resize ((size_t) juce::jmax (0, n));

    for (auto& v : buffer)
        v = decibelsToGain (smoother.getNextValue());

    return {buffer.data(), 0.0f, true};
}
