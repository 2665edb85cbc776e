#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Hands a host buffer to a renderer in consecutive pieces of at most maxPieceLength samples.

    Each piece is an AudioBuffer that refers to the host buffer's own memory, so nothing is copied
    and every piece writes its own range of the host buffer. A buffer that already fits is passed
    on as it is, which includes a buffer of no samples.
*/
template <typename RenderFn>
void renderInPieces (juce::AudioBuffer<float>& buffer, int maxPieceLength, RenderFn&& render)
{
    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= maxPieceLength)
    {
        render (buffer);
        return;
    }

    jassert (maxPieceLength > 0);
    const auto numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int start = 0; start < numSamples; start += maxPieceLength)
    {
        const auto length = juce::jmin (maxPieceLength, numSamples - start);
        juce::AudioBuffer<float> piece (channels, numChannels, start, length);
        render (piece);
    }
}
