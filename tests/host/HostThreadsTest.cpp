// The built plug-in driven from several host threads at once, as a DAW drives it while it exports
// and saves a session: the audio thread renders with the offline flag changing from block to block
// while the amounts that the coefficient builder follows move, and the host's own thread sets
// parameters, saves and restores state, and makes and releases instances, none of it on the
// message thread.

#include "HostedPlugin.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
/** The value of a parameter in the live slot of a host state, through a fresh instance. */
juce::String restoredText (const juce::MemoryBlock& hostState, const char* id)
{
    auto instance = HostedPlugin::create();

    if (instance == nullptr)
        return "no instance";

    instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
    auto* parameter = HostedPlugin::findParameter (*instance, id);
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String ("missing");
}

void setNormalised (juce::AudioPluginInstance& instance, const char* id, float value)
{
    if (auto* parameter = HostedPlugin::findParameter (instance, id))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}
} // namespace

TEST (HostedPluginThreads, RendersSavesAndRestoresFromHostThreadsWithTheOfflineFlagChangingPerBlock)
{
    constexpr int blockSize = 256;
    auto instance = HostedPlugin::create (48000.0, blockSize);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, nonFiniteBlocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);

        for (int block = 0; ! stop.load() || block < 400; ++block)
        {
            // Exports mark each call offline on its own, without a new set-up.
            instance->setNonRealtime (random.nextBool());

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin ((float) (block * blockSize + i) * 0.03f + (float) ch));

            instance->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                    {
                        ++nonFiniteBlocks;
                        ch = 2;
                        break;
                    }

            ++blocks;
        }
    });

    // The host's own thread moves the amounts the builder follows, and saves and restores the
    // state between the moves; every save must hold the value set just before it.
    juce::MemoryBlock saved;
    const char* const amounts[] = { ParameterIds::tubeMix, ParameterIds::tapeMix, ParameterIds::sslMix,
                                    ParameterIds::neveMix };

    for (int round = 0; round < 60; ++round)
    {
        const auto value = (float) ((round * 37) % 101) / 100.0f;

        for (const auto* id : amounts)
            setNormalised (*instance, id, value);

        instance->getStateInformation (saved);
        ASSERT_GT (saved.getSize(), 0u);

        if (round % 10 == 9)
        {
            EXPECT_EQ (restoredText (saved, ParameterIds::tubeMix),
                       HostedPlugin::findParameter (*instance, ParameterIds::tubeMix)->getCurrentValueAsText());
            instance->setStateInformation (saved.getData(), (int) saved.getSize());
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    stop = true;
    audio.join();

    EXPECT_GE (blocks.load(), 400);
    EXPECT_EQ (nonFiniteBlocks.load(), 0);

    instance->releaseResources();
}

// Hosts make and drop extra instances while another instance renders. The host's thread is never
// the plug-in's message thread (the plug-in runs one of its own), which keeps running the
// processors' timers through every construction and destruction.
TEST (HostedPluginThreads, InstancesMadeAndReleasedWhileAnotherRenders)
{
    auto rendering = HostedPlugin::create (48000.0, 128);
    ASSERT_NE (rendering, nullptr);
    rendering->prepareToPlay (48000.0, 128);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;

        for (int block = 0; ! stop.load(); ++block)
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.25f);
            rendering->setNonRealtime ((block & 1) != 0);
            rendering->processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 12; ++i)
    {
        auto extra = HostedPlugin::create (44100.0, 64);
        ASSERT_NE (extra, nullptr);
        extra->prepareToPlay (44100.0, 64);
        setNormalised (*extra, ParameterIds::tubeMix, (float) i / 12.0f);

        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        buffer.clear();
        extra->processBlock (buffer, midi);

        juce::MemoryBlock saved;
        extra->getStateInformation (saved);
        EXPECT_EQ (restoredText (saved, ParameterIds::tubeMix),
                   HostedPlugin::findParameter (*extra, ParameterIds::tubeMix)->getCurrentValueAsText());

        extra->releaseResources();
        // Some go at once, some after a few of their timer's periods.
        std::this_thread::sleep_for (std::chrono::milliseconds (i % 4 * 20));
    }

    stop = true;
    audio.join();
    rendering->releaseResources();
}
