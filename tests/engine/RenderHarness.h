#pragma once

#include "engine/HalQuorvelAudioProcessor.h"

#include <cstring>
#include <memory>

/** A processor rendered in-process the way a host drives it: parameters set by their plain
    values, prepared for a channel count, sample rate and block size, then fed block by block.

    The TAPE drift is seeded, and the coefficient builder runs on the harness's thread right after
    each block instead of in the background, so two harnesses with the same settings and input
    render the same samples. A harness may instead render as a host bounces offline: the builder
    stays in the background and the processor is told that it does not run in real time.
*/
class RenderHarness
{
public:
    enum class Builder
    {
        afterEachBlock,   // on the harness's thread, between blocks
        backgroundOffline // the processor's own thread, in a non-realtime render
    };

    explicit RenderHarness (int numChannels = 2, double sampleRate = 48000.0, int blockSize = 512,
                            Builder builder = Builder::afterEachBlock);

    HalQuorvelAudioProcessor& getProcessor() { return *processor; }
    int getNumChannels() const { return numChannels; }
    double getSampleRate() const { return sampleRate; }
    int getBlockSize() const { return blockSize; }

    /** Sets a parameter from its plain value (dB, Hz, percent, 0/1 or a choice index). */
    void set (const char* id, float plainValue);

    /** Sets the bus layout and prepares the processor; call after the settings it starts from. */
    void prepare();

    /** Renders the buffer in place, in consecutive blocks of the harness's block size. */
    void render (juce::AudioBuffer<float>& buffer);

    /** Renders a copy of the input and returns it. */
    juce::AudioBuffer<float> rendered (const juce::AudioBuffer<float>& input);

    /** Builds the coefficient sets that earlier blocks asked for, for the next block to take. */
    void settleCoefficients();

    /** A sine of the given peak amplitude on every channel. */
    juce::AudioBuffer<float> sine (float frequencyHz, float amplitude, int numSamples) const;

    /** The same signal on every channel: samples from the function of the sample index. */
    template <typename Fn>
    juce::AudioBuffer<float> signal (int numSamples, Fn&& sampleAt) const
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, sampleAt (i));

        return buffer;
    }

    static constexpr juce::int64 driftSeed = 1234;

private:
    std::unique_ptr<HalQuorvelAudioProcessor> processor;
    int numChannels;
    double sampleRate;
    int blockSize;
    Builder builder;
};

/** Largest magnitude of a channel over samples [start, end). */
float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int end);

/** RMS of a channel over samples [start, end). */
double rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int end);

inline double gainToDb (double gain) { return 20.0 * std::log10 (gain); }
inline double dbToGain (double db) { return std::pow (10.0, db / 20.0); }

/** True when both buffers hold the same samples bit for bit, channel by channel. */
inline bool buffersAreIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}
