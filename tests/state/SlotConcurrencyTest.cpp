#include "StateTestHelpers.h"

#include <thread>

using namespace StateTest;

// Host automation, host state calls and the editor's slot operations arrive on different threads.
// This drives them at the same time; run under ThreadSanitizer it shows whether the slot fields
// are shared safely.
TEST (SlotConcurrency, AutomationStateCallsAndSlotOperationsRunTogether)
{
    HalQuorvelAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    juce::MemoryBlock session;
    processor.getStateInformation (session);

    std::atomic<bool> running { true };
    constexpr int rounds = 150;

    std::thread automation ([&]
    {
        for (int i = 0; running.load(); ++i)
        {
            setReal (processor, "inputGain", (float) (i % 13) - 6.0f);
            setReal (processor, "tubeMix", (float) (i % 7) * 10.0f);
        }
    });

    std::thread host ([&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            juce::MemoryBlock blob;
            processor.getStateInformation (blob);

            if (i % 10 == 0)
                processor.setStateInformation (session.getData(), (int) session.getSize());
        }
    });

    for (int i = 0; i < rounds; ++i)
    {
        if (i % 2 == 0)
            processor.selectSlotB();
        else
            processor.selectSlotA();

        processor.setSlotMeta (1, "User/Race " + juce::String (i), i % 3 == 0, true, {});
        EXPECT_TRUE (processor.getSlotPresetKey (1).isNotEmpty());
        processor.isSlotDirty (0);
        processor.copySlot (0, 1);
    }

    host.join();
    running.store (false);
    automation.join();

    for (const auto slot : { 0, 1 })
    {
        EXPECT_TRUE (processor.getSlotPresetKey (slot).isNotEmpty());
        EXPECT_EQ ((slot == 0 ? processor.dirtyMaskA : processor.dirtyMaskB).load() & ~0x7ffff, 0);
    }

    juce::MemoryBlock finalBlob;
    processor.getStateInformation (finalBlob);
    EXPECT_NE (juce::AudioProcessor::getXmlFromBinary (finalBlob.getData(), (int) finalBlob.getSize()), nullptr);
}

// A host saving on its own threads while the user switches A and B: a save that captured the live
// state just before a switch, and stored it just after, wrote one slot's values into the other.
// Every whole slot operation must be atomic against the others, so each slot keeps its own values.
TEST (SlotConcurrency, SwitchesUnderConcurrentSavesKeepEachSlotsValues)
{
    HalQuorvelAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    setReal (processor, "inputGain", 1.0f);
    processor.selectSlotB();
    setReal (processor, "inputGain", 2.0f);
    processor.selectSlotA();

    const float expected[] = { 1.0f, 2.0f };
    std::atomic<bool> running { true };
    std::vector<std::thread> hosts;

    for (int i = 0; i < 3; ++i)
        hosts.emplace_back ([&]
        {
            while (running.load())
            {
                juce::MemoryBlock blob;
                processor.getStateInformation (blob);
            }
        });

    // The window is narrow: unguarded, a slot went wrong anywhere from about the 1,000th to the
    // 12,000th switch with three saving threads.
    constexpr int switches = 20000;
    int firstWrongSwitch = -1;

    for (int i = 1; i <= switches && firstWrongSwitch < 0; ++i)
    {
        const auto slot = i % 2 == 1 ? 1 : 0;
        slot == 1 ? processor.selectSlotB() : processor.selectSlotA();

        if (realValue (processor, "inputGain") != expected[slot])
            firstWrongSwitch = i;
    }

    running.store (false);

    for (auto& host : hosts)
        host.join();

    EXPECT_EQ (firstWrongSwitch, -1) << "a slot showed the other slot's value after this switch";

    for (const auto slot : { 0, 1 })
    {
        juce::MemoryBlock block;
        ASSERT_TRUE (processor.getSlotState (slot, block));
        EXPECT_EQ (valueInBlock (block, "inputGain"), expected[slot]) << "slot " << slot;
    }
}
