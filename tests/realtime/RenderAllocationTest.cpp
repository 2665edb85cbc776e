// After its first block the renderer makes no heap allocation on the rendering thread, with every
// stage running and knobs moving all the time.

#include "CountingAllocator.h"
#include "CountingLocks.h"
#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ID = ParameterIds;

namespace
{
void setPlain (HalQuorvelAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameterState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** A knob movement: the parameter and the values it steps through, one step per block. */
struct Movement
{
    const char* id;
    std::vector<float> values;
};

const std::vector<Movement>& movements()
{
    static const std::vector<Movement> list{
        {ID::inputGain, {0.0f, 3.0f, -6.0f, 1.5f}},
        {ID::tubeMix, {100.0f, 40.0f, 0.0f, 70.0f}},
        {ID::tapeMix, {100.0f, 0.1f, 0.0f, 0.05f, 60.0f}},
        {ID::fetMix, {100.0f, 0.0f, 55.0f}},
        {ID::sslMix, {100.0f, 20.0f, 0.0f, 90.0f}},
        {ID::ureiMix, {100.0f, 0.0f, 35.0f}},
        {ID::neveMix, {100.0f, 50.0f, 0.0f, 80.0f}},
        {ID::depthGain, {6.0f, -12.0f, 0.0f, 24.0f}},
        {ID::toneTilt, {6.0f, -12.0f, 0.0f, 3.0f}},
        {ID::clarityOn, {0.0f, 1.0f}},
        {ID::lowCutFreq, {80.0f, 0.0f, 300.0f}},
        {ID::highCutFreq, {8000.0f, 20001.0f, 1200.0f}},
        {ID::outputHpf, {30.0f, 0.0f, 150.0f}},
        {ID::outputLpf, {16000.0f, 20001.0f, 5000.0f}},
        {ID::cleanMode, {1.0f, 2.0f, 0.0f}},
        {ID::clipMode, {2.0f, 0.0f, 1.0f}},
        {ID::autoGainOn, {1.0f, 0.0f}},
        {ID::globalMix, {60.0f, 100.0f, 0.0f, 100.0f}},
        {ID::outputGain, {4.0f, -3.0f, 0.0f}},
        {ID::bypassOn, {1.0f, 0.0f}},
    };

    return list;
}

void startWithEverythingOn (HalQuorvelAudioProcessor& processor)
{
    for (const auto* id : {ID::fetMix, ID::tubeMix, ID::tapeMix, ID::sslMix, ID::ureiMix, ID::neveMix})
        setPlain (processor, id, 100.0f);

    setPlain (processor, ID::toneTilt, 4.0f);
    setPlain (processor, ID::lowCutFreq, 40.0f);
    setPlain (processor, ID::highCutFreq, 12000.0f);
    setPlain (processor, ID::outputHpf, 20.0f);
    setPlain (processor, ID::outputLpf, 18000.0f);
    setPlain (processor, ID::autoGainOn, 1.0f);
    processor.setV3Enabled (true);
    processor.setV3Amount (2.5f);
}
} // namespace

TEST (RenderAllocation, CountingLocksSeesAMutexAndAnEvent)
{
    std::mutex mutex;
    juce::WaitableEvent event;
    event.signal();

    CountingLocks::Scope scope;
    {
        const std::lock_guard<std::mutex> lock (mutex);
    }
    event.wait (0);

    EXPECT_GE (scope.count(), 2);
}

TEST (RenderAllocation, CountingAllocatorSeesOperatorNew)
{
    CountingAllocator::Scope scope;
    auto* allocated = new std::vector<float> (100);
    const auto count = scope.count();
    delete allocated;

    EXPECT_GE (count, 2);
}

TEST (RenderAllocation, NoHeapAllocationOrLockAfterTheFirstBlockWhileKnobsMove)
{
    for (const auto numChannels : {2, 1})
    {
        SCOPED_TRACE (numChannels);
        HalQuorvelAudioProcessor processor;
        const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (processor.setBusesLayout (layout));

        startWithEverythingOn (processor);
        constexpr int blockSize = 512;
        processor.setRateAndBufferSizeDetails (48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);

        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        juce::MidiBuffer midi;
        long position = 0;

        auto fill = [&] (int length)
        {
            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (c, i,
                                      0.7f * std::sin (0.013f * (float) (position + i)) +
                                          0.05f * (float) ((position + i) % 7 - 3));

            position += length;
        };

        fill (blockSize);
        processor.processBlock (buffer, midi); // the first block may size what it needs

        long allocations = 0, locks = 0;
        const auto& moves = movements();

        for (int b = 0; b < 600; ++b)
        {
            // The knob moves happen between blocks, on this thread, but outside the counted
            // scope: the parameter listeners are not part of rendering.
            const auto& move = moves[(size_t) b % moves.size()];
            setPlain (processor, move.id, move.values[(size_t) (b / (int) moves.size()) % move.values.size()]);

            if (b % 50 == 25)
                processor.setV3Enabled (b % 100 != 25);

            // Blocks of varying length up to the prepared maximum, as hosts send them.
            const auto length = b % 9 == 4 ? 37 + b % 300 : blockSize;
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, 0, length);
            fill (length);

            CountingAllocator::Scope scope;
            CountingLocks::Scope lockScope;
            processor.processBlock (block, midi);
            allocations += scope.count();
            locks += lockScope.count();

            if (b % 40 == 0)
                juce::Thread::sleep (1); // lets the coefficient builder deliver new sets
        }

        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (locks, 0);
    }
}
