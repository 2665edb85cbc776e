#include "StateTestHelpers.h"

#include <cmath>
#include <thread>

using namespace StateTest;

namespace
{
// Each slot carries a marker: an outputGain that nothing automates, stored with the preset key
// "User/Marker <gain>". Pastes, copies, switches and restores move a slot's state and its key
// together, so wherever a slot is seen whole, its key names the gain its state holds.
constexpr const char* markerId = "outputGain";

juce::String keyForMarker (int marker) { return "User/Marker " + juce::String (marker); }

juce::MemoryBlock withValue (const juce::MemoryBlock& block, const juce::String& id, double value)
{
    auto tree = StateTree::parseBlock (block);

    for (auto child : tree)
        if (child.getProperty (StateTree::idProperty).toString() == id)
            child.setProperty (StateTree::valueProperty, value, nullptr);

    juce::MemoryBlock result;
    serialiseTree (tree, result);
    return result;
}

/** An empty string when the slot's key names the marker in its state, else what was seen. */
juce::String mismatchIn (const juce::MemoryBlock& state, const juce::String& key)
{
    const auto gain = valueInBlock (state, markerId);

    if (!std::isnan (gain) && key == keyForMarker (juce::roundToInt (gain)))
        return {};

    return "key \"" + key + "\" with " + markerId + " " + juce::String (gain);
}

/** The first slot in a saved session whose key does not name its state's marker, or empty. */
juce::String mismatchInSession (const juce::MemoryBlock& blob)
{
    const auto root = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    const auto* meta = root != nullptr ? root->getChildByName ("PRESET_META") : nullptr;

    if (meta == nullptr)
        return "no session";

    const std::pair<const char*, const char*> slots[] = {{"STATE_A", "slotAPath"}, {"STATE_B", "slotBPath"}};

    for (const auto& [stateTag, keyAttribute] : slots)
    {
        juce::MemoryBlock state;

        if (const auto* element = root->getChildByName (stateTag))
            state.fromBase64Encoding (element->getAllSubText());

        const auto mismatch = mismatchIn (state, meta->getStringAttribute (keyAttribute));

        if (mismatch.isNotEmpty())
            return juce::String (stateTag) + ": " + mismatch;
    }

    return {};
}
} // namespace

// Host automation, host saves and restores and the editor's slot operations (switch, paste, copy)
// arrive on different threads at once. Every whole slot operation is one step for the others: a
// save never sees a slot's state from one paste with the preset key of another, and no paste,
// copy, switch or restore runs in the middle of another.
TEST (SlotConcurrency, AutomationStateCallsAndSlotOperationsKeepEachSlotsKeyWithItsState)
{
    HalQuorvelAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    juce::MemoryBlock live;
    ASSERT_TRUE (processor.getSlotState (0, live));

    // Pastes of whole slots, each with its own marker and key.
    std::vector<HalQuorvelAudioProcessor::SlotContents> pastes;

    for (int marker = -20; marker <= 20; marker += 5)
    {
        HalQuorvelAudioProcessor::SlotContents contents;
        contents.block = withValue (live, markerId, marker);
        contents.presetKey = keyForMarker (marker);
        pastes.push_back (contents);
    }

    ASSERT_TRUE (processor.setSlotContents (0, pastes.front()));
    ASSERT_TRUE (processor.setSlotContents (1, pastes.back()));

    juce::MemoryBlock session;
    processor.getStateInformation (session);
    ASSERT_EQ (mismatchInSession (session), juce::String());

    std::atomic<bool> running{true};

    std::thread automation (
        [&]
        {
            for (int i = 0; running.load(); ++i)
            {
                setReal (processor, "inputGain", (float) (i % 13) - 6.0f);
                setReal (processor, "tubeMix", (float) (i % 7) * 10.0f);
            }
        });

    int saves = 0;
    juce::String firstMismatchInASave;
    std::atomic<bool> saveWentWrong{false};

    std::thread host (
        [&]
        {
            while (running.load() && !saveWentWrong.load())
            {
                juce::MemoryBlock blob;
                processor.getStateInformation (blob);
                firstMismatchInASave = mismatchInSession (blob);
                saveWentWrong.store (firstMismatchInASave.isNotEmpty());

                if (++saves % 10 == 0)
                    processor.setStateInformation (session.getData(), (int) session.getSize());
            }
        });

    // With a paste that stored its state and its key in two separately locked steps, or a save or
    // a restore that did not hold the slot operation lock, a slot went wrong within the first 300
    // rounds (most often within 30).
    constexpr int rounds = 2000;
    juce::String firstMismatchInASlot;
    int roundsRun = 0;

    for (int i = 0; i < rounds && firstMismatchInASlot.isEmpty() && !saveWentWrong.load(); ++i, ++roundsRun)
    {
        i % 2 == 0 ? processor.selectSlotB() : processor.selectSlotA();
        processor.setSlotContents (i % 3 == 0 ? 0 : 1, pastes[(size_t) i % pastes.size()]);
        processor.copySlot (i % 4 == 0 ? 1 : 0, i % 4 == 0 ? 0 : 1);

        for (const auto slot : {0, 1})
        {
            HalQuorvelAudioProcessor::SlotContents contents;

            if (!processor.getSlotContents (slot, contents))
                firstMismatchInASlot = "slot " + juce::String (slot) + " holds no state";
            else if (const auto mismatch = mismatchIn (contents.block, contents.presetKey); mismatch.isNotEmpty())
                firstMismatchInASlot = "slot " + juce::String (slot) + ": " + mismatch;
        }
    }

    running.store (false);
    host.join();
    automation.join();

    EXPECT_EQ (firstMismatchInASlot, juce::String()) << "in round " << roundsRun;
    EXPECT_EQ (firstMismatchInASave, juce::String()) << "in save " << saves << ", round " << roundsRun;

    if (firstMismatchInASlot.isEmpty() && firstMismatchInASave.isEmpty())
    {
        EXPECT_GT (saves, 100) << "the saves and restores ran alongside the slot operations";
    }

    juce::MemoryBlock finalBlob;
    processor.getStateInformation (finalBlob);
    EXPECT_EQ (mismatchInSession (finalBlob), juce::String());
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
