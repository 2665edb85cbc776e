#include "engine/dsp/SmoothedBlock.h"
#include "engine/dsp/Decibels.h"

SmoothedBlock fillSmoothedBuffer (int n, LinearSmoother& smoother, std::vector<float>& buffer)
{
    if (!smoother.isSmoothing())
    {
        smoother.skip (n);
        return {nullptr, smoother.getCurrentValue(), false};
    }

    buffer.resize ((size_t) juce::jmax (0, n));

    for (auto& v : buffer)
        v = smoother.getNextValue();

    return {buffer.data(), 0.0f, true};
}

SmoothedBlock fillSmoothedGainBuffer (int n, LinearSmoother& smoother, std::vector<float>& buffer)
{
    if (!smoother.isSmoothing())
    {
        smoother.skip (n);
        return {nullptr, decibelsToGain (smoother.getCurrentValue()), false};
    }

    buffer.resize ((size_t) juce::jmax (0, n));

    for (auto& v : buffer)
        v = decibelsToGain (smoother.getNextValue());

    return {buffer.data(), 0.0f, true};
}
