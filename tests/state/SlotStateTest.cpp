/*
 * Exercises the processor's A/B slot bookkeeping directly through its internal fields. Each slot
 * has a stored state block, a baseline of 19 tracked normalised values, a dirty mask, a preset
 * key, and a shared change counter and ignore window. Helpers read a slot's mask, rebuild that
 * mask independently with the comparison functions, and copy a stored block while holding
 * slotLock. Tests step through construction, switching, mask and counter updates, metadata,
 * storing, copying and resetting slots, seeding on first prepare, and preset keys without a store.
 */
#include "StateTestHelpers.h"
#include "state/ParameterComparison.h"

using namespace StateTest;

namespace
{
int maskOf (HalQuorvelAudioProcessor& processor, int slot)
{
    // Slot 0 reads A's mask, and any other value reads B's.
    return (slot == 0 ? processor.dirtyMaskA : processor.dirtyMaskB).load();
}

/** What recomputeDirtyMask would make of the slot now, worked out independently. */
int rebuiltMask (HalQuorvelAudioProcessor& processor, int slot)
{
    // Each tracked parameter owns one bit. Its current and baseline values are quantised and then
    // compared as displayed, so a gain of 6 dB against a 0 dB baseline sets bit 0 and gives a mask
    // of 1.
    std::vector<float> baseline;
    processor.getSlotBaseline (slot, baseline);
    int mask = 0;

    for (int bit = 0; bit < HalQuorvelAudioProcessor::numTrackedParameters; ++bit)
    {
        const auto& id = processor.trackedParameterIds[(size_t) bit];
        auto& state = processor.parameterState;
        const auto current = quantiseNormalisedValue (state, id, parameter (processor, id).getValue());

        if (! valuesDisplayEqual (state, id, current, quantiseNormalisedValue (state, id, baseline[(size_t) bit])))
            mask |= 1 << bit;
    }

    return mask;
}

juce::MemoryBlock storedBlock (HalQuorvelAudioProcessor& processor, int slot)
{
    // The lock is held while copying, so the block cannot be read while the processor is writing
    // it.
    const juce::SpinLock::ScopedLockType lock (processor.slotLock);
    return slot == 0 ? processor.slotStateA : processor.slotStateB;
}
} // namespace

TEST (Slots, ConstructionGivesBothSlotsABaselineAndAKey)
{
    HalQuorvelAudioProcessor processor;

    for (const auto slot : { 0, 1 })
    {
        EXPECT_TRUE (processor.isSlotBaselineValid (slot));
        EXPECT_FALSE (processor.isSlotDirty (slot));
        EXPECT_EQ (processor.getSlotPresetKey (slot), "Factory/Default");
        EXPECT_TRUE (storedBlock (processor, slot).isEmpty());
    }

    // Construction leaves the counter at 2 and an update pending, with neither slot stored and B
    // not yet seeded.
    EXPECT_EQ (processor.presetChangeCounter.load(), 2);
    EXPECT_TRUE (processor.updatePending.load());
    EXPECT_TRUE (processor.isUpdatePending());
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_FALSE (processor.inactiveSlotSeeded.load());
    EXPECT_FALSE (processor.isIgnoringParameterChanges());

    std::vector<float> baseline;
    processor.getSlotBaseline (1, baseline);
    // Baseline entries are normalised, so index 0 (inputGain at 0 dB) is 0.5 and index 16
    // (globalMix at 100) is 1.0.
    ASSERT_EQ (baseline.size(), 19u);
    EXPECT_FLOAT_EQ (baseline[0], 0.5f) << "inputGain at 0 dB";
    EXPECT_FLOAT_EQ (baseline[16], 1.0f) << "globalMix at 100";
}

TEST (Slots, SelectingTheActiveSlotDoesNothing)
{
    HalQuorvelAudioProcessor processor;
    setReal (processor, "inputGain", 3.0f);
    const auto counter = processor.presetChangeCounter.load();

    // A is already active, so nothing is captured, counted or ignored.
    processor.selectSlotA();

    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_TRUE (storedBlock (processor, 0).isEmpty()) << "no capture";
    EXPECT_EQ (processor.presetChangeCounter.load(), counter);
    EXPECT_EQ (processor.ignoreParameterChangesUntil.load(), 0u);
}

TEST (Slots, SwitchStoresTheLeftSlotAndAppliesTheOther)
{
    HalQuorvelAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256); // B receives the initial values

    setReal (processor, "inputGain", 6.0f);
    setReal (processor, "bypassOn", 1.0f);
    // bypassOn is not tracked, so only inputGain's bit 0 is set.
    EXPECT_EQ (maskOf (processor, 0), 1);

    // A's live state is stored into its block, and B's prepared values, with inputGain at 0 dB,
    // are applied. The bypass stays at 1 and each slot keeps its own mask.
    processor.selectSlotB();

    EXPECT_FALSE (processor.isStateA.load());
    EXPECT_EQ (realValue (processor, "inputGain"), 0.0f);
    EXPECT_EQ (realValue (processor, "bypassOn"), 1.0f) << "the bypass is not part of a slot";
    EXPECT_EQ (valueInBlock (storedBlock (processor, 0), "inputGain"), 6.0);
    EXPECT_EQ (maskOf (processor, 1), 0);
    EXPECT_EQ (maskOf (processor, 0), 1) << "the left slot keeps its mask";
    EXPECT_FALSE (processor.isIgnoringParameterChanges());

    setReal (processor, "tapeMix", 25.0f);
    // Switching back stores B with tapeMix 25 and restores A at 6 dB. A's mask must still equal
    // the rebuilt value, 1.
    processor.selectSlotA();

    EXPECT_EQ (realValue (processor, "inputGain"), 6.0f);
    EXPECT_EQ (realValue (processor, "tapeMix"), 0.0f);
    EXPECT_EQ (valueInBlock (storedBlock (processor, 1), "tapeMix"), 25.0);
    EXPECT_EQ (maskOf (processor, 0), rebuiltMask (processor, 0));
    EXPECT_EQ (maskOf (processor, 0), 1);
}

TEST (Slots, SwitchToANeverStoredSlotKeepsTheLiveValues)
{
    HalQuorvelAudioProcessor processor;
    // B is marked dirty but without a valid baseline and has never been stored. The switch must
    // keep the live values, capture a fresh baseline from them, clear the mask and keep the key.
    processor.setSlotMeta (1, "User/Old", true, false, {});
    setReal (processor, "depthGain", -4.0f);

    processor.selectSlotB();

    EXPECT_EQ (realValue (processor, "depthGain"), -4.0f);
    EXPECT_TRUE (processor.isSlotBaselineValid (1)) << "captured from the live values";
    EXPECT_EQ (maskOf (processor, 1), 0);
    EXPECT_EQ (processor.getSlotPresetKey (1), "User/Old");
    EXPECT_EQ (valueInBlock (storedBlock (processor, 0), "depthGain"), -4.0);
}

TEST (ChangeTracking, MaskBitsAndCounterFollowTheBaseline)
{
    HalQuorvelAudioProcessor processor;

    struct Step
    {
        const char* id;
        float value;
        int mask;
        int counterIncrease;
    };

    // inputGain is bit 0, tubeMix bit 6. The counter moves only when the mask turns zero or non-zero.
    const Step steps[] = {
        { "inputGain", 0.004f, 0x00, 0 }, { "inputGain", 2.0f, 0x01, 1 },  { "tubeMix", 10.0f, 0x41, 0 },
        { "inputGain", 0.0f, 0x40, 0 },   { "tubeMix", 0.001f, 0x00, 1 }, { "lowCutFreq", 9.0f, 0x00, 0 },
        { "lowCutFreq", 50.0f, 0x02, 1 }, { "lowCutFreq", 0.0f, 0x00, 1 }, { "bypassOn", 1.0f, 0x00, 0 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.id) + " = " + juce::String (step.value));
        const auto before = processor.presetChangeCounter.load();
        setReal (processor, step.id, step.value);

        EXPECT_EQ (maskOf (processor, 0), step.mask);
        EXPECT_EQ (processor.presetChangeCounter.load() - before, step.counterIncrease);
    }
}

TEST (ChangeTracking, NothingIsTrackedWithoutABaselineOrInsideTheIgnoreWindow)
{
    HalQuorvelAudioProcessor processor;

    processor.ignoreParameterChangesFor (60000);
    // The shorter second request must not shorten the 60-second window set by the first.
    processor.ignoreParameterChangesFor (5);
    EXPECT_GT (processor.ignoreParameterChangesUntil.load(), juce::Time::getMillisecondCounter() + 50000)
        << "the window is only ever raised";

    setReal (processor, "outputGain", 5.0f);
    EXPECT_EQ (maskOf (processor, 0), 0);

    processor.clearParameterChangeIgnoreWindow();
    EXPECT_FALSE (processor.isIgnoringParameterChanges());

    // With the baseline marked invalid, changes set no bits until ensureSlotBaseline captures a
    // new one. After that, outputGain at 8 sets bit 5.
    processor.setSlotMeta (0, "Factory/Default", false, false, {});
    setReal (processor, "outputGain", 7.0f);
    EXPECT_EQ (maskOf (processor, 0), 0);

    processor.ensureSlotBaseline (0);
    setReal (processor, "outputGain", 8.0f);
    EXPECT_EQ (maskOf (processor, 0), 1 << 5);
}

TEST (ChangeTracking, SlotIndicesOutsideTheRangeAreIgnoredOrClamped)
{
    HalQuorvelAudioProcessor processor;
    setReal (processor, "inputGain", 3.0f);
    const auto counter = processor.presetChangeCounter.load();

    // Out-of-range slots are ignored by recompute, capture and ensure, so the counter and A's mask
    // of 1 stay as they were.
    for (const auto slot : { -1, 2 })
    {
        processor.recomputeDirtyMask (slot);
        processor.captureSlotBaseline (slot);
        processor.ensureSlotBaseline (slot);
    }

    EXPECT_EQ (processor.presetChangeCounter.load(), counter);
    EXPECT_EQ (maskOf (processor, 0), 1);
    // Queries clamp instead: -4 reads dirty A, 9 reads clean B, and -1 gives A's key.
    EXPECT_TRUE (processor.isSlotDirty (-4));
    EXPECT_FALSE (processor.isSlotDirty (9));
    EXPECT_EQ (processor.getSlotPresetKey (-1), processor.getSlotPresetKey (0));
}

TEST (ChangeTracking, LoadingAPresetRecordsItsKeyAndANewBaseline)
{
    HalQuorvelAudioProcessor processor;
    setReal (processor, "fetMix", 40.0f);
    processor.ignoreParameterChangesFor (10000);

    // Recording a key clears the mask and the ignore window and takes a new baseline with fetMix
    // at 40, so moving fetMix to 0 sets bit 8. An empty key falls back to Factory/Default.
    processor.setActiveSlotPresetKey ("User/Crunch");

    EXPECT_EQ (processor.getSlotPresetKey (0), "User/Crunch");
    EXPECT_EQ (maskOf (processor, 0), 0);
    EXPECT_EQ (processor.ignoreParameterChangesUntil.load(), 0u);

    setReal (processor, "fetMix", 0.0f);
    EXPECT_EQ (maskOf (processor, 0), 1 << 8) << "the baseline now holds 40";

    processor.setActiveSlotPresetKey ({});
    EXPECT_EQ (processor.getSlotPresetKey (0), "Factory/Default");
}

TEST (SlotMeta, DirtyOnlyCountsWithAValidBaseline)
{
    struct Case
    {
        bool dirty, valid;
        std::vector<float> baseline;
        int mask;
    };

    // A slot counts as dirty only when it is flagged dirty and has a valid baseline. A 5-entry
    // baseline is still accepted, and every call raises the counter by one.
    const Case cases[] = {
        { true, true, std::vector<float> (19, 0.5f), 1 },
        { true, false, std::vector<float> (19, 0.5f), 0 },
        { false, true, std::vector<float> (19, 0.5f), 0 },
        { true, true, { 0.5f, -2.0f, 3.0f, 0.25f, 0.75f }, 1 },
    };

    for (const auto& c : cases)
    {
        HalQuorvelAudioProcessor processor;
        const auto counter = processor.presetChangeCounter.load();

        processor.setSlotMeta (1, "User/Meta", c.dirty, c.valid, c.baseline);

        EXPECT_EQ (maskOf (processor, 1), c.mask);
        EXPECT_EQ (processor.isSlotBaselineValid (1), c.valid);
        EXPECT_EQ (processor.getSlotPresetKey (1), "User/Meta");
        EXPECT_EQ (processor.presetChangeCounter.load(), counter + 1);
    }

    HalQuorvelAudioProcessor processor;
    // Slot 7 clamps to B, and an empty key becomes Factory/Default. Baseline entries are clamped
    // to the range 0 to 1, depthGain's entry is quantised, and missing entries are filled with 0.
    processor.setSlotMeta (7, {}, false, true, { 0.5f, -2.0f, 3.0f, 0.25f, 0.75f });
    std::vector<float> baseline;
    processor.getSlotBaseline (1, baseline);

    EXPECT_EQ (processor.getSlotPresetKey (1), "Factory/Default");
    EXPECT_FLOAT_EQ (baseline[0], 0.5f);
    EXPECT_FLOAT_EQ (baseline[1], 0.0f) << "negative counts as 0";
    EXPECT_FLOAT_EQ (baseline[2], 1.0f) << "above 1 counts as 1";
    EXPECT_FLOAT_EQ (baseline[4], quantiseNormalisedValue (processor.parameterState, "depthGain", 0.75f));

    for (size_t i = 5; i < baseline.size(); ++i)
        EXPECT_FLOAT_EQ (baseline[i], 0.0f) << "entry " << i;
}

TEST (SlotState, StoringNormalisesAndReadingFollowsTheActiveSlot)
{
    HalQuorvelAudioProcessor processor;
    auto tree = makeTree ({ { "bypassOn", 1.0 }, { "tapeMix", 12.0 } });
    tree.setProperty (StateTree::presetNameProperty, "x", nullptr);
    const auto counter = processor.presetChangeCounter.load();
    // The pending update is handled first, so the check below shows that setSlotState raised it
    // again.
    processor.handleUpdateNowIfNeeded();

    // Storing into inactive B drops bypassOn and the presetName property, keeps tapeMix at 12,
    // leaves the live value alone and does not move the counter.
    ASSERT_TRUE (processor.setSlotState (1, toBlock (tree)));
    EXPECT_TRUE (processor.updatePending.load());
    EXPECT_EQ (processor.presetChangeCounter.load(), counter);

    juce::MemoryBlock out;
    ASSERT_TRUE (processor.getSlotState (1, out));
    const auto stored = StateTree::parseBlock (out);
    EXPECT_EQ (countParams (stored, "bypassOn"), 0);
    EXPECT_FALSE (stored.hasProperty (StateTree::presetNameProperty));
    EXPECT_EQ (valueInBlock (out, "tapeMix"), 12.0);
    EXPECT_EQ (realValue (processor, "tapeMix"), 0.0f) << "an inactive slot is not applied";

    setReal (processor, "tapeMix", 33.0f);
    ASSERT_TRUE (processor.getSlotState (0, out));
    EXPECT_EQ (valueInBlock (out, "tapeMix"), 33.0) << "the active slot reads the live state";

    const auto before = storedBlock (processor, 1);
    // A tree that makeTree builds with "Other" is refused, and B's stored block stays byte for
    // byte as it was.
    EXPECT_FALSE (processor.setSlotState (1, toBlock (makeTree ({}, "Other"))));
    EXPECT_EQ (storedBlock (processor, 1), before);

    // Storing into active A applies the values live. Tracked against A's old baseline, that sets
    // tapeMix's bit 7.
    ASSERT_TRUE (processor.setSlotState (0, toBlock (makeTree ({ { "tapeMix", 50.0 } }))));
    EXPECT_EQ (realValue (processor, "tapeMix"), 50.0f);
    EXPECT_EQ (maskOf (processor, 0), 1 << 7) << "the apply is tracked against the old baseline";
}

TEST (SlotState, CopyClampsBothSlotsAndCarriesTheMetadata)
{
    struct Case
    {
        int from, to;
        int expectedTarget;
    };

    // expectedTarget is -1 when source and target are the same slot, meaning nothing happens.
    // Otherwise -3 and 7 clamp to copying A into B, and 5 and -1 clamp to copying B into A.
    const Case cases[] = { { 0, 0, -1 }, { 1, 1, -1 }, { -3, 7, 1 }, { 0, 1, 1 }, { 5, -1, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to));
        HalQuorvelAudioProcessor processor;
        processor.prepareToPlay (44100.0, 64);

        setReal (processor, "sslMix", 70.0f);
        // The surrounding spaces are expected to be gone by the time the key reaches B
        // ("User/Punchy").
        processor.setActiveSlotPresetKey ("  User/Punchy ");
        setReal (processor, "sslMix", 80.0f);
        processor.setSlotMeta (1, "User/Other", false, true, std::vector<float> (19, 0.0f));
        processor.handleUpdateNowIfNeeded();

        ASSERT_TRUE (processor.copySlot (c.from, c.to));

        // A copy onto the same slot still reports success but leaves B's key alone and raises no
        // update.
        if (c.expectedTarget < 0)
        {
            EXPECT_EQ (processor.getSlotPresetKey (1), "User/Other");
            EXPECT_FALSE (processor.updatePending.load());
        }
        else if (c.expectedTarget == 1)
        {
            // B receives A's key, its sslMix of 80 and A's baseline taken at 70, so B is dirty and
            // both baselines match.
            EXPECT_EQ (processor.getSlotPresetKey (1), "User/Punchy");
            EXPECT_TRUE (processor.isSlotDirty (1));
            EXPECT_EQ (valueInBlock (storedBlock (processor, 1), "sslMix"), 80.0);

            std::vector<float> a, b;
            processor.getSlotBaseline (0, a);
            processor.getSlotBaseline (1, b);
            EXPECT_EQ (a, b);
        }
        else
        {
            // A receives B's key and clean baseline along with B's prepared values, so sslMix
            // returns to 0.
            EXPECT_EQ (processor.getSlotPresetKey (0), "User/Other");
            EXPECT_FALSE (processor.isSlotDirty (0));
            EXPECT_EQ (realValue (processor, "sslMix"), 0.0f) << "B held the prepared values";
        }
    }
}

TEST (SlotState, CopyFromAnEmptySlotFailsAndChangesNothing)
{
    HalQuorvelAudioProcessor processor;
    processor.setActiveSlotPresetKey ("User/Keep");

    // B was never stored here because there was no prepareToPlay, so copying from it fails and A's
    // key is untouched.
    EXPECT_FALSE (processor.copySlot (1, 0));
    EXPECT_EQ (processor.getSlotPresetKey (0), "User/Keep");

    processor.setSlotMeta (0, "   ", false, true, {});
    ASSERT_TRUE (processor.copySlot (0, 1));
    EXPECT_EQ (processor.getSlotPresetKey (1), "Factory/Default") << "a blank key becomes the factory default";
}

TEST (SlotState, ResetBringsBackTheDefaultsAndKeepsTheBypass)
{
    HalQuorvelAudioProcessor processor;
    setReal (processor, "bypassOn", 1.0f);
    setReal (processor, "neveMix", 60.0f);
    setReal (processor, "clipMode", 2.0f);
    processor.setActiveSlotPresetKey ("User/Warm");

    // -2 clamps to A. The reset restores the defaults live, with clipMode back at 1, keeps the
    // bypass, records the factory key and leaves a valid baseline with no dirty bits.
    ASSERT_TRUE (processor.resetSlotToDefault (-2));

    EXPECT_EQ (realValue (processor, "bypassOn"), 1.0f);
    EXPECT_EQ (realValue (processor, "neveMix"), 0.0f);
    EXPECT_EQ (realValue (processor, "clipMode"), 1.0f);
    EXPECT_EQ (processor.getSlotPresetKey (0), "Factory/Default");
    EXPECT_TRUE (processor.isSlotBaselineValid (0));
    EXPECT_EQ (maskOf (processor, 0), 0);

    setReal (processor, "neveMix", 5.0f);
    // Resetting inactive B only rewrites B's stored block.
    ASSERT_TRUE (processor.resetSlotToDefault (1));
    EXPECT_EQ (valueInBlock (storedBlock (processor, 1), "neveMix"), 0.0);
    EXPECT_EQ (realValue (processor, "neveMix"), 5.0f) << "resetting the inactive slot leaves the live values";
}

TEST (SlotState, FirstPrepareSeedsTheInactiveSlotOnce)
{
    HalQuorvelAudioProcessor processor;
    setReal (processor, "toneTilt", 3.0f);

    // The first prepare copies the live toneTilt of 3 into B and leaves A's block empty.
    processor.prepareToPlay (48000.0, 128);
    EXPECT_TRUE (processor.inactiveSlotSeeded.load());
    EXPECT_EQ (valueInBlock (storedBlock (processor, 1), "toneTilt"), 3.0);
    EXPECT_TRUE (storedBlock (processor, 0).isEmpty());

    setReal (processor, "toneTilt", -3.0f);
    // A later prepare does not seed again, so B keeps 3 although the live value is now -3.
    processor.prepareToPlay (96000.0, 128);
    EXPECT_EQ (valueInBlock (storedBlock (processor, 1), "toneTilt"), 3.0);
}

TEST (SlotState, PresetKeysWithoutAStore)
{
    HalQuorvelAudioProcessor processor;
    // With no store, the default key is still Factory/Default, but no key can be confirmed to
    // exist.
    processor.presetStore.reset();
    EXPECT_EQ (processor.getDefaultPresetKey(), "Factory/Default");
    EXPECT_FALSE (processor.presetKeyExists ("Factory/Default"));
}
