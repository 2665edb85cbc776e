// After its first block the renderer makes no heap allocation, frees nothing and waits for no
// lock on the rendering thread, with every stage running, knobs moving all the time, host
// automation turning the slot clean and modified, and a re-preparation for another sample rate
// and block size; nor when a block brings samples that are not finite, or so large that the render
// overflows and starts again.

#include "CountingAllocator.h"
#include "CountingLocks.h"
#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <thread>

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

TEST (RenderAllocation, CountingAllocatorSeesOperatorNewAndDelete)
{
    CountingAllocator::Scope scope;
    auto* allocated = new std::vector<float> (100);
    const auto count = scope.count();
    delete allocated;

    EXPECT_GE (count, 2);
    EXPECT_GE (scope.frees(), 2);
}

namespace
{
struct Totals
{
    long allocations = 0, frees = 0, locks = 0, slotFlips = 0;
};

/** What the rendering thread does with the processor while the counting scopes are open. */
class AudioThreadSession
{
public:
    AudioThreadSession (HalQuorvelAudioProcessor& p, int channels) :
        processor (p), numChannels (channels), buffer (channels, largestBlock)
    {
    }

    void run()
    {
        prepare (48000.0, 512);
        fill (512);
        juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), numChannels, 0, 512);
        processor.processBlock (first, midi); // the first block in the processor's life may size what it needs

        renderBlocks (600, 512);

        // The host changes its settings: the first block after the re-preparation counts too.
        prepare (96000.0, largestBlock);
        renderBlocks (300, largestBlock);
    }

    Totals totals;

private:
    static constexpr int largestBlock = 1024;

    HalQuorvelAudioProcessor& processor;
    int numChannels;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    long position = 0;
    float inputGainBefore = 0.0f;
    const juce::String inputGainId{ID::inputGain}; // JUCE hands its listeners the parameter's own ID string

    void prepare (double sampleRate, int blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void fill (int length)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (
                    c, i, 0.7f * std::sin (0.013f * (float) (position + i)) + 0.05f * (float) ((position + i) % 7 - 3));

        position += length;
    }

    /** Host automation of the input gain as JUCE's VST3 client delivers it on the audio thread:
        the new value, then the processor's parameter listener. (JUCE's own delivery between the
        two takes its parameter listener lock, which is not ours to avoid.) */
    void automateInputGain (float plainValue)
    {
        auto* gain = processor.parameterState.getParameter (ID::inputGain);
        const auto normalised = gain->convertTo0to1 (plainValue);
        gain->setValue (normalised);
        processor.parameterChanged (inputGainId, plainValue);
    }

    void renderBlocks (int numBlocks, int blockSize)
    {
        auto* gain = processor.parameterState.getParameter (ID::inputGain);
        const auto& moves = movements();

        for (int b = 0; b < numBlocks; ++b)
        {
            // Every tenth block the slot is made clean, and automation in that block turns it
            // modified and in the next block clean again. Knobs stay still in those two blocks.
            const auto phase = b % 10;

            if (phase == 3)
            {
                processor.captureSlotBaseline (0);
                inputGainBefore = gain->convertFrom0to1 (gain->getValue());
            }
            else if (phase != 4)
            {
                // Knob moves happen between blocks, on this thread, but outside the counted
                // scope: the editor's and the host's parameter calls are not part of rendering.
                const auto& move = moves[(size_t) b % moves.size()];
                setPlain (processor, move.id, move.values[(size_t) (b / (int) moves.size()) % move.values.size()]);
            }

            if (b % 50 == 25)
                processor.setV3Enabled (b % 100 != 25);

            // Blocks of varying length up to the prepared maximum, as hosts send them.
            const auto length = b % 9 == 4 ? 37 + b % 300 : blockSize;
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, 0, length);
            fill (length);

            const auto flipsBefore = processor.presetChangeCounter.load();
            {
                CountingAllocator::Scope scope;
                CountingLocks::Scope lockScope;

                if (phase == 3)
                    automateInputGain (inputGainBefore + 3.0f);
                else if (phase == 4)
                    automateInputGain (inputGainBefore);

                processor.processBlock (block, midi);
                totals.allocations += scope.count();
                totals.frees += scope.frees();
                totals.locks += lockScope.count();
            }
            totals.slotFlips += processor.presetChangeCounter.load() - flipsBefore;

            // JUCE's delivery of the automated value to the rest of its listeners.
            if (phase == 3 || phase == 4)
                gain->sendValueChangedMessageToListeners (gain->getValue());

            if (b % 40 == 0)
                juce::Thread::sleep (1); // lets the coefficient builder deliver new sets
        }
    }
};

/** Gives the processor one bus of one or two channels in and out. */
bool layOutForChannels (HalQuorvelAudioProcessor& processor, int numChannels)
{
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return processor.setBusesLayout (layout);
}

struct ChangeMessageCounter : juce::ChangeListener
{
    std::atomic<int> messages{0};
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
};
} // namespace

TEST (RenderAllocation, NoAllocationFreeOrLockAfterTheFirstBlockWhileKnobsMoveHostsAutomateAndRePrepare)
{
    for (const auto numChannels : {2, 1})
    {
        SCOPED_TRACE (numChannels);
        HalQuorvelAudioProcessor processor;
        ASSERT_TRUE (layOutForChannels (processor, numChannels));
        startWithEverythingOn (processor);

        ChangeMessageCounter changeMessages;
        processor.addChangeListener (&changeMessages);

        // The blocks run on an audio thread of their own while this, the message thread, keeps
        // delivering messages, as in a host.
        AudioThreadSession session (processor, numChannels);
        std::atomic<bool> finished{false};
        std::thread audio (
            [&]
            {
                session.run();
                finished = true;
            });

        while (!finished)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        audio.join();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        processor.removeChangeListener (&changeMessages);

        EXPECT_EQ (session.totals.allocations, 0);
        EXPECT_EQ (session.totals.frees, 0);
        EXPECT_EQ (session.totals.locks, 0);

        // 90 blocks turned the slot modified and 90 turned it clean again; the editor hears of it.
        EXPECT_EQ (session.totals.slotFlips, 180);
        EXPECT_GT (changeMessages.messages.load(), 0);
    }
}

TEST (RenderAllocation, NoAllocationFreeOrLockWhenTheInputOrTheRenderIsNotFinite)
{
    for (const auto numChannels : {2, 1})
    {
        SCOPED_TRACE (numChannels);
        HalQuorvelAudioProcessor processor;
        ASSERT_TRUE (layOutForChannels (processor, numChannels));
        startWithEverythingOn (processor);
        // CLEAN leaves loud input as loud as it comes, so the huge block overflows the stages.
        setPlain (processor, ID::cleanMode, 2.0f);

        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (numChannels, 512);
        juce::MidiBuffer midi;
        long position = 0;

        const auto renderBlock = [&] (float badValue, int badLength)
        {
            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.5f * std::sin (0.021f * (float) (position + i)));

            for (int i = 0; i < badLength; ++i)
                buffer.setSample (0, 100 + i, (i % 2 == 0 ? 1.0f : -1.0f) * badValue);

            position += 512;
            processor.processBlock (buffer, midi);
        };

        for (int b = 0; b < 50; ++b)
            renderBlock (0.0f, 0);

        const auto inf = std::numeric_limits<float>::infinity();
        long allocations = 0, frees = 0, locks = 0;
        auto silencedBlocks = 0, nonFiniteSamples = 0;

        for (int b = 0; b < 120; ++b)
        {
            const auto phase = b % 30;
            {
                CountingAllocator::Scope scope;
                CountingLocks::Scope lockScope;

                if (phase == 5)
                    renderBlock (std::numeric_limits<float>::quiet_NaN(), 1);
                else if (phase == 10)
                    renderBlock (inf, 3);
                else if (phase == 15)
                    renderBlock (FLT_MAX, 400); // overflows: the renderer starts again
                else
                    renderBlock (0.0f, 0);

                allocations += scope.count();
                frees += scope.frees();
                locks += lockScope.count();
            }

            auto silent = true;

            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < 512; ++i)
                {
                    nonFiniteSamples += std::isfinite (buffer.getSample (c, i)) ? 0 : 1;
                    silent = silent && buffer.getSample (c, i) == 0.0f;
                }

            silencedBlocks += silent ? 1 : 0;

            if (b % 20 == 0)
                juce::Thread::sleep (1); // lets the coefficient builder deliver new sets
        }

        EXPECT_EQ (nonFiniteSamples, 0);
        EXPECT_EQ (silencedBlocks, 4); // each overflowing block, and only those
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (frees, 0);
        EXPECT_EQ (locks, 0);
    }
}
