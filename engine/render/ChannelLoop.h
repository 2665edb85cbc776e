#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FilterBanks.h"
#include "engine/dsp/IirSectionPair.h"

#include <array>
#include <type_traits>

/** Splits a block into pieces of at most chunkLength samples for stages that run a filter
    recursion and a waveshaper per sample: the recursion runs over a piece in a loop of its own,
    where its state stays in registers, and the shaper's tanh values of the whole piece are taken
    together after it. fn (start, length) is called for each piece in order. */
constexpr int chunkLength = 64;

template <typename Fn>
inline void forEachChunk (int numSamples, Fn&& fn)
{
    for (int start = 0; start < numSamples; start += chunkLength)
        fn (start, numSamples - start < chunkLength ? numSamples - start : chunkLength);
}

/** The block's channel pointers moved on to sample start; with one channel both name it. */
inline std::array<float*, 2> channelsFrom (float* const* channels, int numChannels, int start) noexcept
{
    return {channels[0] + start, channels[numChannels - 1] + start};
}

/** The value that holds one sample of every channel: a float, or a FloatPair for two. */
template <int numChannels>
using ChannelValue = std::conditional_t<numChannels == 2, FloatPair, float>;

/** Sample i of every channel. */
template <int numChannels>
inline ChannelValue<numChannels> loadChannels (const float* const* channels, int i) noexcept
{
    if constexpr (numChannels == 2)
        return {channels[0][i], channels[1][i]};
    else
        return channels[0][i];
}

template <int numChannels>
inline void storeChannels (float* const* channels, int i, ChannelValue<numChannels> x) noexcept
{
    if constexpr (numChannels == 2)
    {
        channels[0][i] = x.first();
        channels[1][i] = x.second();
    }
    else
    {
        channels[0][i] = x;
    }
}

/** The IIR filters of a bank, one per channel, taken out for a block loop and handed back when
    it goes out of scope. With two channels both filters run in the lanes of one IirSectionPair:
    the same operations per lane, so each channel gets its own filter's output to the last bit.
*/
class ChannelSections
{
public:
    ChannelSections (IIRFilterBank& filters, int numChannels) noexcept : bank (filters), stereo (numChannels == 2)
    {
        if (stereo)
            pair = IirSectionPair::of (bank[0].section(), bank[1].section());
        else
            mono = bank[0].section();
    }

    ~ChannelSections()
    {
        if (stereo)
        {
            bank[0].storeSection (pair.lane (0));
            bank[1].storeSection (pair.lane (1));
        }
        else
        {
            bank[0].storeSection (mono);
        }
    }

    ChannelSections (const ChannelSections&) = delete;
    ChannelSections& operator= (const ChannelSections&) = delete;

    /** For each sample k < n in order: y = channel c's filter of in (c, k) for each channel c,
        then use (c, k, y) for each channel. in and use run beside the filter's recursion, so
        work that needs no other sample costs little there. in (c, k) must not depend on what
        use wrote for sample k. */
    template <typename In, typename Use>
    void run (int n, In&& in, Use&& use) noexcept
    {
        if (stereo)
        {
            for (int k = 0; k < n; ++k)
            {
                const auto y = pair.process (FloatPair (in (0, k), in (1, k)));
                use (0, k, y.first());
                use (1, k, y.second());
            }
        }
        else
        {
            for (int k = 0; k < n; ++k)
                use (0, k, mono.process (in (0, k)));
        }
    }

    /** out[c][k] = channel c's filter of in[c][k] for 0 <= k < n, each channel in order; in and
        out may be the same arrays. */
    void process (const float* const* in, float* const* out, int n) noexcept
    {
        run (
            n, [in] (int c, int k) { return in[c][k]; }, [out] (int c, int k, float y) { out[c][k] = y; });
    }

private:
    IIRFilterBank& bank;
    bool stereo;
    IirSectionPair pair;
    IirFilter::Section mono;
};
