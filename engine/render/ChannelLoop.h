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

/** Splits a block into pieces of at most chunkLength samples for stages that run a filter
    recursion and a C library call per sample: the recursion runs over a piece in a loop of its
    own, where its state stays in registers, and the calls follow in a second loop, where they
    interrupt no recursion. fn (start, length) is called for each piece in order. */
constexpr int chunkLength = 64;

template <typename Fn>
inline void forEachChunk (int numSamples, Fn&& fn)
{
    for (int start = 0; start < numSamples; start += chunkLength)
        fn (start, numSamples - start < chunkLength ? numSamples - start : chunkLength);
}
