#pragma once

/** Calls body (c, i) for every sample i of a block and, for each sample, every channel c (one or
    two). With the channel count fixed at compile time the channels' filter recursions run side
    by side, which hides most of their latency; the channels never exchange anything, so the
    result is that of running one channel after the other.
*/
template <typename Body>
inline void forEachSampleAndChannel (int numChannels, int numSamples, Body&& body)
{
    if (numChannels == 2)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            body (0, i);
            body (1, i);
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            body (0, i);
    }
}
