/*
 * RenderHarness drives one processor through a test render: it sets parameters by plain value,
 * prepares with a mono or stereo layout, sample rate and block size, then renders buffers in place
 * in host-sized blocks. prepare must run before render; set may be called before prepare or
 * between renders. With Builder::afterEachBlock, coefficient builds run inline, once after prepare
 * and again after every block; any other builder marks the processor non-realtime instead. peakOf
 * and rmsOf measure a channel over the sample range [start, end).
 */
#include "RenderHarness.h"

#include <gtest/gtest.h>

#include <cmath>

RenderHarness::RenderHarness (int channels, double rate, int size, Builder builderToUse) :
    processor (std::make_unique<HalQuorvelAudioProcessor>()), numChannels (channels), sampleRate (rate),
    blockSize (size), builder (builderToUse)
{
}

void RenderHarness::set (const char* id, float plainValue)
{
    auto* parameter = processor->parameterState.getParameter (id);

    // An unknown id records a test failure and returns, so the test keeps running.
    if (parameter == nullptr)
    {
        ADD_FAILURE() << "no parameter " << id;
        return;
    }

    // convertTo0to1 maps the plain value, such as 60 or 15000 Hz, into the parameter's normalized
    // range.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void RenderHarness::prepare()
{
    // Any channel count other than 1 gives stereo.
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    EXPECT_TRUE (processor->setBusesLayout (layout));

    // The coefficient builder runs between blocks on this thread instead of in the background,
    // so new coefficient sets always reach the same block.
    if (builder == Builder::afterEachBlock)
        processor->runCoefficientBuilderInlineForTesting();
    else
        processor->setNonRealtime (true);

    // Sets the processor's stored rate and block size before prepareToPlay.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->seedTapeDriftForTesting (driftSeed);
    settleCoefficients();
}

void RenderHarness::settleCoefficients()
{
    if (builder == Builder::afterEachBlock)
        processor->buildRequestedCoefficientsForTesting();
}

void RenderHarness::render (juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    const auto total = buffer.getNumSamples();

    // The buffer is cut into host blocks; for example, 1000 samples with a block size of 333 give
    // blocks of 333, 333, 333 and 1.
    for (int start = 0; start < total; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, total - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor->processBlock (block, midi);
        settleCoefficients();
    }
}

juce::AudioBuffer<float> RenderHarness::rendered (const juce::AudioBuffer<float>& input)
{
    // Renders a copy, so the caller's input is left unchanged.
    juce::AudioBuffer<float> output (input);
    render (output);
    return output;
}

juce::AudioBuffer<float> RenderHarness::sine (float frequencyHz, float amplitude, int numSamples) const
{
    // step is the phase advance per sample in radians.
    const auto step = juce::MathConstants<double>::twoPi * (double) frequencyHz / sampleRate;
    return signal (numSamples, [&] (int i) { return (float) ((double) amplitude * std::sin (step * i)); });
}

float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    auto peak = 0.0f;

    for (int i = start; i < end; ++i)
        peak = juce::jmax (peak, std::abs (buffer.getSample (channel, i)));

    return peak;
}

double rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    auto sum = 0.0;

    for (int i = start; i < end; ++i)
    {
        const auto x = (double) buffer.getSample (channel, i);
        sum += x * x;
    }

    // jmax (1, …) keeps an empty range from dividing by zero, and such a range returns 0.
    return std::sqrt (sum / juce::jmax (1, end - start));
}
