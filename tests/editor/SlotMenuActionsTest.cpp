/*
 * Tests for the actions of the A/B slot menu and the editor calls behind them. The actions are
 * copying a slot's stored state to the clipboard, pasting it back (also into a second plug-in
 * instance), copying one slot into the other, and resetting a slot to defaults. Each case checks
 * the processor's per-slot state, key and dirty flag, the live parameter values, the preset
 * display, and the flash overlay the editor lays over a slot button. The overlay's fill, peak
 * opacity and repeat count tell the actions apart. Menus are opened with openMenu, their rows are
 * clicked, and the message loop is pumped after closing.
 */
#include "SlotMenuTestSupport.h"

#include "engine/ParameterIds.h"

using namespace UiTestSupport;
using namespace SlotMenuTestSupport;
using Editor = HalQuorvelAudioProcessorEditor;

TEST_F (SlotMenuTest, PasteIsOfferedOnlyForAClipboardThatHoldsThisPluginsState)
{
    seedInactiveSlot();

    juce::MemoryBlock ours;
    // The state stored for slot A is the reference block this plug-in should accept.
    ASSERT_TRUE (processor->getSlotState (0, ours));

    juce::MemoryBlock foreign;
    // A valid binary XML block whose root tag is another plug-in's.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomeOtherPlugin"), foreign);

    juce::MemoryBlock plainXmlText;
    // 18 is exactly the length of the tag text, so the block is bare XML text with no binary
    // header and no terminator.
    plainXmlText.append ("<QuorvelParamsV2/>", 18);

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
        bool usable;
    };

    const Case cases[] = {
        {"empty", {}, false},
        {"not binary XML", plainXmlText, false},
        {"another plug-in's tree", foreign, false},
        {"this plug-in's state", ours, true},
    };

    // A live gain off its default, checked after every paste to show that a paste into slot B
    // never reaches the live state.
    setReal (ParameterIds::inputGain, 7.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fillClipboard (c.block, "User/Pasted");

        auto* menu = openMenu (1);
        ASSERT_NE (menu, nullptr);
        // The Paste row is enabled only for a block the editor accepts as this plug-in's state,
        // matching the direct call below.
        EXPECT_EQ (menu->pasteStateRow.isEnabled(), c.usable);
        editor->closeStateMenu();
        runMessageLoop (20);

        // Pasting directly (as a stale menu might) refuses the same blocks and leaves the slot alone.
        const auto keyBefore = processor->getSlotPresetKey (1);
        // Hidden first, so any flash the direct call started would be visible afterwards.
        editor->buttonFlashOverlay.setVisible (false);
        EXPECT_EQ (editor->pasteSlotFromClipboard (1), c.usable);
        // A refused paste leaves the key as it was; an accepted one takes the key stored with the
        // clipboard.
        EXPECT_EQ (processor->getSlotPresetKey (1), c.usable ? juce::String ("User/Pasted") : keyBefore);
        EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 7.0f) << "slot B is not the live slot";
        EXPECT_FALSE (editor->buttonFlashOverlay.isVisible()) << "a direct paste flashes nothing";
    }
}

TEST_F (SlotMenuTest, TheClipboardCarriesASlotFromOneInstanceToAnother)
{
    // A second plug-in instance with its own window in the same process.
    auto otherProcessor = std::make_unique<HalQuorvelAudioProcessor>();
    auto otherEditor = std::make_unique<Editor> (*otherProcessor);

    auto* otherMenu = openMenu (*otherEditor, 0);
    ASSERT_NE (otherMenu, nullptr);
    // Nothing has been copied yet, so the second instance offers no paste.
    EXPECT_FALSE (otherMenu->pasteStateRow.isEnabled());
    otherEditor->closeStateMenu();
    runMessageLoop (20);

    // Copy slot A of the first instance.
    setReal (ParameterIds::inputGain, 6.0f);
    setReal (ParameterIds::fetMix, 80.0f);
    // Slot A is dirty before copying, so the test can check that the dirty flag travels with the
    // state.
    ASSERT_TRUE (processor->isSlotDirty (0));
    auto* menu = openMenu (0);
    ASSERT_NE (menu, nullptr);
    // The copy flashes over the copied slot's button at peak 0.3 with the fill checked below.
    clickRow (menu->copyStateRow);

    EXPECT_TRUE (editor->buttonFlashOverlay.isVisible());
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotAButton.getBounds());
    EXPECT_FLOAT_EQ (editor->buttonFlashOverlay.peakOpacity, 0.3f);
    EXPECT_EQ (editor->buttonFlashOverlay.fillColour.getARGB(), 0xFFFFFFFFu);

    // The first instance goes away entirely: the clipboard outlives it.
    const auto copiedKey = processor->getSlotPresetKey (0).trim();
    editor.reset();
    processor.reset();
    // Pumping the loop lets JUCE finish deleting the first instance's call-out.
    runMessageLoop (20);

    otherMenu = openMenu (*otherEditor, 0);
    ASSERT_NE (otherMenu, nullptr);
    EXPECT_TRUE (otherMenu->pasteStateRow.isEnabled());
    clickRow (otherMenu->pasteStateRow);

    // Both values land in slot A of the second instance, which is its live slot, so the live
    // parameters change.
    EXPECT_FLOAT_EQ (otherProcessor->parameterState.getRawParameterValue (ParameterIds::inputGain)->load(), 6.0f);
    EXPECT_FLOAT_EQ (otherProcessor->parameterState.getRawParameterValue (ParameterIds::fetMix)->load(), 80.0f);
    EXPECT_EQ (otherProcessor->getSlotPresetKey (0), copiedKey);
    EXPECT_TRUE (otherProcessor->isSlotDirty (0)) << "the copied slot was modified";
    EXPECT_TRUE (otherEditor->presetDisplayButton.getButtonText().endsWith ("*"));
    EXPECT_TRUE (otherEditor->buttonFlashOverlay.isVisible());
    // A paste flashes at peak 0.35, against 0.3 for a copy.
    EXPECT_FLOAT_EQ (otherEditor->buttonFlashOverlay.peakOpacity, 0.35f);
    EXPECT_EQ (otherEditor->stateMenuCallout.getComponent(), nullptr) << "the click dismissed the menu";

    // Destroyed inside the test, editor before processor, so nothing from the second instance is
    // left behind.
    otherEditor.reset();
    otherProcessor.reset();
    runMessageLoop (20);
}

TEST_F (SlotMenuTest, ASlotThatHoldsNoStateYetLeavesTheClipboardAlone)
{
    // Before the host prepares the processor, slot B has never been stored.
    juce::MemoryBlock before;
    // A 4-byte marker that a failed copy must leave in place.
    before.append ("keep", 4);
    fillClipboard (before, "User/Kept");

    auto* menu = openMenu (1);
    ASSERT_NE (menu, nullptr);
    editor->buttonFlashOverlay.setVisible (false);
    clickRow (menu->copyStateRow);

    // The clipboard still holds the marker, byte for byte.
    EXPECT_EQ (clipboardBlock(), before);
    EXPECT_FALSE (editor->buttonFlashOverlay.isVisible());
}

TEST_F (SlotMenuTest, PastingAStateWithoutAKeyGivesTheSlotTheDefaultKey)
{
    seedInactiveSlot();
    juce::MemoryBlock block;
    ASSERT_TRUE (processor->getSlotState (0, block));

    struct Case
    {
        const char* key;
        const char* expected;
    };

    // An empty key falls back to Factory/Default; a given key is kept.
    const Case cases[] = {{"", "Factory/Default"}, {"User/Warm Bus", "User/Warm Bus"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        fillClipboard (block, c.key, true);
        EXPECT_TRUE (editor->pasteSlotFromClipboard (1));
        EXPECT_EQ (processor->getSlotPresetKey (1), c.expected);
        // Each paste leaves the slot dirty, with or without a key.
        EXPECT_TRUE (processor->isSlotDirty (1));
    }
}

//==============================================================================
TEST_F (SlotMenuTest, CopyingASlotIntoTheOtherFlashesTheTargetRedTwice)
{
    seedInactiveSlot();

    // A factory preset of its own, so that the display shows which slot's key it reads.
    juce::String otherKey;

    // Keeps the last factory key other than Default in the store's list; any such key will do.
    for (const auto& key : processor->presetStore->listPresetKeys())
        if (key.startsWith ("Factory/") && key != "Factory/Default")
            otherKey = key;

    ASSERT_TRUE (otherKey.isNotEmpty());

    struct Case
    {
        int activeSlot, menuSlot;
        const char* targetName;
    };

    // All four pairings of active slot and menu slot. The target is always the slot opposite the
    // menu's, whichever slot is live.
    const Case cases[] = {{0, 0, "B"}, {1, 0, "B"}, {1, 1, "A"}, {0, 1, "A"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("active ") + (c.activeSlot == 0 ? "A" : "B") + ", menu of " +
                      (c.menuSlot == 0 ? "A" : "B"));
        switchTo (c.activeSlot);

        const auto from = c.menuSlot, to = 1 - c.menuSlot;
        // 3 + active + 2 × menu gives 3, 4, 6 and 5 across the cases, so a value left over from an
        // earlier case cannot pass.
        const auto sourceGain = 3.0f + (float) c.activeSlot + 2.0f * (float) c.menuSlot;

        // Give the source slot a value and key of its own, and the target another.
        if (from == c.activeSlot)
        {
            // The source is live, so setting the parameter edits it directly.
            setReal (ParameterIds::inputGain, sourceGain);
            processor->setSlotMeta (from, otherKey, false, false, {});
        }
        else
        {
            // The source is inactive: switch to it, edit it, then switch back so its value is kept
            // in its stored state.
            switchTo (from);
            setReal (ParameterIds::inputGain, sourceGain);
            processor->setSlotMeta (from, otherKey, false, false, {});
            switchTo (c.activeSlot);
        }

        // The target gets a different key, so the copied key can be seen arriving.
        processor->setSlotMeta (to, "Factory/Default", false, false, {});
        editor->refreshPresetDisplay();
        const auto liveBefore = realValue (ParameterIds::inputGain);

        auto* menu = openMenu (c.menuSlot);
        ASSERT_NE (menu, nullptr);
        // The title row is the "Copy X to Y" action.
        clickRow (menu->titleRow);

        EXPECT_FLOAT_EQ (storedValue (*processor, to, ParameterIds::inputGain), sourceGain);
        EXPECT_EQ (processor->getSlotPresetKey (to), otherKey);

        if (to == c.activeSlot)
        {
            EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), sourceGain) << "the live slot changed";
            // The display shows only the part of the key after its last slash.
            EXPECT_TRUE (editor->presetDisplayButton.getButtonText().contains (
                otherKey.fromLastOccurrenceOf ("/", false, false)))
                << "the display shows the copied preset";
        }
        else
        {
            EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), liveBefore) << "the live slot stays";
        }

        auto& overlay = editor->buttonFlashOverlay;
        auto& target = c.targetName[0] == 'A' ? editor->slotAButton : editor->slotBButton;
        EXPECT_EQ (target.getButtonText(), c.targetName);
        EXPECT_EQ (overlay.getParentComponent(), editor.get());
        EXPECT_EQ (overlay.getBounds(), target.getBounds());
        // The copy-into flash has a fill of its own, different from the copy and reset flashes.
        EXPECT_EQ (overlay.fillColour.getARGB(), 0xFFB84444u);
        EXPECT_FLOAT_EQ (overlay.cornerRadius, target.cornerRadius);
        // The overlay sits above the target button in the editor's child order.
        EXPECT_GT (stackPosition (overlay), stackPosition (target));

        // Two peaks near 0.4 mean the flash ran twice; afterwards the overlay is hidden again.
        const auto peaks = flashPeaks (overlay);
        ASSERT_EQ (peaks.size(), 2u) << "two flashes";
        EXPECT_NEAR (peaks[0], 0.4f, 0.01f);
        EXPECT_NEAR (peaks[1], 0.4f, 0.01f);
        EXPECT_FALSE (overlay.isVisible());
    }
}

TEST_F (SlotMenuTest, ACopyFromASlotWithoutStateChangesAndFlashesNothing)
{
    // Slot B has never been stored: "Copy B to A" fails quietly.
    setReal (ParameterIds::inputGain, 5.0f);
    // Hidden first, so any flash would show afterwards.
    editor->buttonFlashOverlay.setVisible (false);

    auto* menu = openMenu (1);
    ASSERT_NE (menu, nullptr);
    clickRow (menu->titleRow);

    // The live value is untouched because slot B held nothing to copy.
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 5.0f);
    EXPECT_FALSE (editor->buttonFlashOverlay.isVisible());
}

TEST (SlotResultFlash, AnySlotOtherThanAOrBFlashesTheInactiveOne)
{
    HalQuorvelAudioProcessor processor;
    HalQuorvelAudioProcessorEditor editor (processor);

    struct Case
    {
        bool aActive;
        unsigned int slot;
        BarButton Editor::*expected;
    };

    // Slots 0 and 1 flash A and B. Slots 5 and ~0u (the largest unsigned value) flash whichever
    // slot is inactive: B when A is live, A when B is.
    const Case cases[] = {
        {true, 0u, &Editor::slotAButton},  {true, 1u, &Editor::slotBButton}, {false, 0u, &Editor::slotAButton},
        {false, 5u, &Editor::slotAButton}, {true, 5u, &Editor::slotBButton}, {true, ~0u, &Editor::slotBButton},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.aActive ? "A active, " : "B active, ") + juce::String ((juce::int64) c.slot));
        // Writes the processor's flag directly; no slot switch takes place.
        processor.isStateA.store (c.aActive);
        editor.flashSlotResult (c.slot);

        const auto& button = editor.*c.expected;
        EXPECT_EQ (editor.buttonFlashOverlay.getBounds(), button.getBounds());
        EXPECT_EQ (editor.buttonFlashOverlay.repeatCount, 2);
        EXPECT_FLOAT_EQ (editor.buttonFlashOverlay.peakOpacity, 0.4f);
    }
}

//==============================================================================
TEST_F (SlotMenuTest, ResetToDefaultKeepsTheBypassAndTouchesOnlyItsSlot)
{
    seedInactiveSlot();
    auto& gain = parameter (ParameterIds::inputGain);
    // Defaults are converted to real units through each parameter's range.
    const auto gainDefault = gain.convertFrom0to1 (gain.getDefaultValue());
    auto& fet = parameter (ParameterIds::fetMix);
    const auto fetDefault = fet.convertFrom0to1 (fet.getDefaultValue());

    // The inactive slot: its stored state resets, the live state and the display stay.
    setReal (ParameterIds::bypassOn, 1.0f);
    // Slot B stores default + 4 and slot A is live at default + 2, so each slot's value is
    // distinct.
    switchTo (1);
    setReal (ParameterIds::inputGain, gainDefault + 4.0f);
    switchTo (0);
    setReal (ParameterIds::inputGain, gainDefault + 2.0f);
    ASSERT_FLOAT_EQ (storedValue (*processor, 1, ParameterIds::inputGain), gainDefault + 4.0f);
    ASSERT_FLOAT_EQ (realValue (ParameterIds::bypassOn), 1.0f);
    editor->refreshPresetDisplay();
    const auto displayBefore = editor->presetDisplayButton.getButtonText();
    ASSERT_TRUE (displayBefore.endsWith ("*")) << "slot A is modified";

    auto* menu = openMenu (1);
    ASSERT_NE (menu, nullptr);
    // Resetting the inactive slot changes only its stored state and key.
    clickRow (menu->resetRow);

    EXPECT_FLOAT_EQ (storedValue (*processor, 1, ParameterIds::inputGain), gainDefault);
    EXPECT_EQ (processor->getSlotPresetKey (1), "Factory/Default");
    EXPECT_FALSE (processor->isSlotDirty (1));
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), gainDefault + 2.0f);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), displayBefore) << "the display shows slot A still";
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotBButton.getBounds());
    EXPECT_EQ (editor->buttonFlashOverlay.fillColour.getARGB(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ (editor->buttonFlashOverlay.peakOpacity, 0.3f);
    // A reset flashes once at 0.3, whereas the copy-into flash repeats twice at 0.4.
    EXPECT_EQ (editor->buttonFlashOverlay.repeatCount, 1);

    // The active slot: the live values go back to their defaults, but the bypass stays on.
    setReal (ParameterIds::fetMix, fetDefault + 30.0f);
    ASSERT_TRUE (processor->isSlotDirty (0));

    menu = openMenu (0);
    ASSERT_NE (menu, nullptr);
    clickRow (menu->resetRow);

    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), gainDefault);
    EXPECT_FLOAT_EQ (realValue (ParameterIds::fetMix), fetDefault);
    EXPECT_FLOAT_EQ (realValue (ParameterIds::bypassOn), 1.0f) << "a reset never switches the bypass";
    EXPECT_FALSE (processor->isSlotDirty (0));
    // Trimmed because the display pads the name with spaces.
    EXPECT_EQ (editor->presetDisplayButton.getButtonText().trim(), "Default");
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotAButton.getBounds());
    EXPECT_FLOAT_EQ (editor->buttonFlashOverlay.peakOpacity, 0.3f);
}

//==============================================================================
