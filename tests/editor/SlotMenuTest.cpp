#include "EditorTestSupport.h"

#include "editor/HalStateMenu.h"
#include "editor/StateClipboard.h"
#include "engine/ParameterIds.h"
#include "state/ParameterStateTree.h"

#include <vector>

using namespace UiTestSupport;
using Editor = HalQuorvelAudioProcessorEditor;

namespace
{
/** Empties the library's clipboard, which outlives every editor and so every test. */
void clearClipboard()
{
    auto& clipboard = stateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.stateBlock.reset();
    clipboard.presetKey = {};
    clipboard.dirty = false;
    clipboard.baselineValid = false;
    clipboard.baseline.clear();
}

void fillClipboard (const juce::MemoryBlock& block, const juce::String& key, bool dirty = false)
{
    auto& clipboard = stateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.stateBlock = block;
    clipboard.presetKey = key;
    clipboard.dirty = dirty;
    clipboard.baselineValid = true;
    clipboard.baseline.assign (19, 0.5f);
}

juce::MemoryBlock clipboardBlock()
{
    auto& clipboard = stateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    return clipboard.stateBlock;
}

/** A parameter's real value inside a state block. */
float realValueIn (const juce::MemoryBlock& block, const juce::String& id)
{
    const auto tree = StateTree::parseBlock (block);

    for (const auto& child : tree)
        if (child.getProperty ("id").toString() == id)
            return (float) child.getProperty ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

float storedValue (HalQuorvelAudioProcessor& processor, int slot, const juce::String& id)
{
    juce::MemoryBlock block;

    if (!processor.getSlotState (slot, block))
        return std::numeric_limits<float>::quiet_NaN();

    return realValueIn (block, id);
}

/** Counts the flashes an overlay shows by driving its timer tick by tick until it stops. */
std::vector<float> flashPeaks (EphemeralOverlay& overlay)
{
    std::vector<float> peaks;
    auto rising = true;
    auto previous = overlay.getAlpha();

    for (int tick = 0; tick < 1000 && overlay.isTimerRunning(); ++tick)
    {
        overlay.timerCallback();
        const auto alpha = overlay.getAlpha();

        if (rising && alpha < previous)
            peaks.push_back (previous);

        rising = alpha >= previous;
        previous = alpha;
    }

    return peaks;
}
} // namespace

/** The editor with its slot menu: opened as a right click opens it, its rows clicked as a user
    clicks them, the message loop run so that JUCE dismisses and deletes callouts as it would. */
class SlotMenuTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        clearClipboard();
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->closeStateMenu();

        runMessageLoop (30);
        EditorTest::TearDown();
        runMessageLoop (30);
    }

    BarButton& slotButton (Editor& e, int slot) { return slot == 0 ? e.slotAButton : e.slotBButton; }

    HalStateMenu* openMenu (int slot) { return openMenu (*editor, slot); }

    static HalStateMenu* menuOf (Editor& e)
    {
        auto* callout = e.stateMenuCallout.getComponent();
        return callout != nullptr && callout->getNumChildComponents() > 0
                   ? dynamic_cast<HalStateMenu*> (callout->getChildComponent (0))
                   : nullptr;
    }

    HalStateMenu* openMenu (Editor& e, int slot)
    {
        e.showStateMenu (slot, &slotButton (e, juce::jlimit (0, 1, slot)));
        return menuOf (e);
    }

    /** Clicks a row the way a mouse click arrives, then lets JUCE dismiss and delete the menu. */
    static void clickRow (BarButton& row)
    {
        row.triggerClick();
        runMessageLoop (40);
    }

    static int visibleCallouts (Editor& e)
    {
        int count = 0;

        for (auto* child : e.getChildren())
            if (dynamic_cast<juce::CallOutBox*> (child) != nullptr && child->isVisible())
                ++count;

        return count;
    }

    void switchTo (int slot)
    {
        editor->buttonClicked (&slotButton (*editor, slot));
        ASSERT_EQ (editor->getActiveSlot(), slot);
    }

    /** Lets the inactive slot hold a state of its own, as the host's first preparation does. */
    void seedInactiveSlot() { processor->prepareToPlay (48000.0, 256); }
};

//==============================================================================
TEST_F (SlotMenuTest, TheMenuOfEachSlotOffersItsFourActions)
{
    struct Case
    {
        int slot;
        const char* title;
    };

    // Out-of-range slots are limited to 0..1.
    const Case cases[] = {{0, "Copy A to B"}, {1, "Copy B to A"}, {7, "Copy B to A"}, {-3, "Copy A to B"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        auto* menu = openMenu (c.slot);
        ASSERT_NE (menu, nullptr);

        const BarButton* rows[] = {&menu->titleRow, &menu->copyStateRow, &menu->pasteStateRow, &menu->resetRow};
        const char* texts[] = {c.title, "Copy state", "Paste state", "Reset to default"};
        const bool corners[4][4] = {{true, true, false, false},
                                    {false, false, false, false},
                                    {false, false, false, false},
                                    {false, false, true, true}};

        EXPECT_EQ (menu->getWidth(), 160);
        EXPECT_EQ (menu->getHeight(), 128);
        EXPECT_FALSE (menu->isOpaque());

        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE (texts[i]);
            const auto& row = *rows[i];
            EXPECT_EQ (row.getButtonText(), texts[i]);
            EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32));
            EXPECT_FLOAT_EQ (row.font.getHeight(), 18.0f);
            EXPECT_TRUE (row.greyStyle);
            EXPECT_TRUE (row.lightText);
            EXPECT_FALSE (row.darkOutline);
            EXPECT_EQ (row.textJustification, juce::Justification (juce::Justification::centredLeft));
            EXPECT_EQ (row.textPadding, 16);
            EXPECT_FLOAT_EQ (row.cornerRadius, 12.0f);
            EXPECT_EQ (row.roundTopLeft, corners[i][0]);
            EXPECT_EQ (row.roundTopRight, corners[i][1]);
            EXPECT_EQ (row.roundBottomLeft, corners[i][2]);
            EXPECT_EQ (row.roundBottomRight, corners[i][3]);
        }

        EXPECT_FALSE (menu->pasteStateRow.isEnabled()) << "the clipboard is empty";
        EXPECT_TRUE (menu->titleRow.isEnabled());
        EXPECT_TRUE (menu->resetRow.isEnabled());
    }

    EXPECT_EQ (editor->getActiveSlot(), 0) << "opening a menu switches no slot";
}

TEST_F (SlotMenuTest, ARightClickOnASlotButtonOpensItsMenuInATransparentCalloutUnderTheButton)
{
    auto& b = editor->slotBButton;
    const auto centre = b.getLocalBounds().getCentre().toFloat();
    b.mouseDown (makeMouseEvent (b, centre, juce::ModifierKeys::rightButtonModifier));
    b.mouseUp (makeMouseEvent (b, centre));

    auto* callout = editor->stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    ASSERT_NE (menuOf (*editor), nullptr);
    EXPECT_EQ (menuOf (*editor)->titleRow.getButtonText(), "Copy B to A");
    EXPECT_EQ (editor->getActiveSlot(), 0) << "a right click neither clicks nor switches";

    EXPECT_EQ (callout->getParentComponent(), editor.get());
    EXPECT_TRUE (callout->isCurrentlyModal());
    EXPECT_EQ (&callout->getLookAndFeel(), editor->calloutLookAndFeel.get());

    // It fades in over 150 ms. (Not waited for in full: JUCE dismisses a callout after 200 ms when
    // the process has no focused window, as in a test run.)
    auto& animator = juce::Desktop::getInstance().getAnimator();
    EXPECT_FLOAT_EQ (callout->getAlpha(), 0.0f);
    EXPECT_TRUE (animator.isAnimating (callout));
    runMessageLoop (75);
    EXPECT_GT (callout->getAlpha(), 0.1f);
    EXPECT_LT (callout->getAlpha(), 0.9f);
    animator.cancelAnimation (callout, true);
    EXPECT_FLOAT_EQ (callout->getAlpha(), 1.0f);

    // The menu hangs just under its button, centred on it, and covers none of the top bar's buttons.
    const auto menuArea = editor->getLocalArea (menuOf (*editor), menuOf (*editor)->getLocalBounds());
    EXPECT_NEAR (menuArea.getCentreX(), b.getBounds().getCentreX(), 4);
    EXPECT_GE (menuArea.getY(), b.getBottom());
    EXPECT_LE (menuArea.getY(), b.getBottom() + 8);

    // Nothing of the callout's own drawing shows around the menu.
    const auto picture = editor->createComponentSnapshot (menuArea.expanded (12), true, 1.0f);
    const auto reference = [this, &menuArea, callout]
    {
        callout->setVisible (false);
        auto image = editor->createComponentSnapshot (menuArea.expanded (12), true, 1.0f);
        callout->setVisible (true);
        return image;
    }();

    for (int x = 0; x < picture.getWidth(); ++x)
        for (const auto y : {0, 1, 2, picture.getHeight() - 3, picture.getHeight() - 2, picture.getHeight() - 1})
            ASSERT_EQ (picture.getPixelAt (x, y), reference.getPixelAt (x, y)) << x << ", " << y;
}

//==============================================================================
TEST_F (SlotMenuTest, PasteIsOfferedOnlyForAClipboardThatHoldsThisPluginsState)
{
    seedInactiveSlot();

    juce::MemoryBlock ours;
    ASSERT_TRUE (processor->getSlotState (0, ours));

    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomeOtherPlugin"), foreign);

    juce::MemoryBlock plainXmlText;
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

    setReal (ParameterIds::inputGain, 7.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fillClipboard (c.block, "User/Pasted");

        auto* menu = openMenu (1);
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->pasteStateRow.isEnabled(), c.usable);
        editor->closeStateMenu();
        runMessageLoop (20);

        // Pasting directly (as a stale menu might) refuses the same blocks and leaves the slot alone.
        const auto keyBefore = processor->getSlotPresetKey (1);
        editor->buttonFlashOverlay.setVisible (false);
        EXPECT_EQ (editor->pasteSlotFromClipboard (1), c.usable);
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
    EXPECT_FALSE (otherMenu->pasteStateRow.isEnabled());
    otherEditor->closeStateMenu();
    runMessageLoop (20);

    // Copy slot A of the first instance.
    setReal (ParameterIds::inputGain, 6.0f);
    setReal (ParameterIds::fetMix, 80.0f);
    ASSERT_TRUE (processor->isSlotDirty (0));
    auto* menu = openMenu (0);
    ASSERT_NE (menu, nullptr);
    clickRow (menu->copyStateRow);

    EXPECT_TRUE (editor->buttonFlashOverlay.isVisible());
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotAButton.getBounds());
    EXPECT_FLOAT_EQ (editor->buttonFlashOverlay.peakOpacity, 0.3f);
    EXPECT_EQ (editor->buttonFlashOverlay.fillColour.getARGB(), 0xFFFFFFFFu);

    // The first instance goes away entirely: the clipboard outlives it.
    const auto copiedKey = processor->getSlotPresetKey (0).trim();
    editor.reset();
    processor.reset();
    runMessageLoop (20);

    otherMenu = openMenu (*otherEditor, 0);
    ASSERT_NE (otherMenu, nullptr);
    EXPECT_TRUE (otherMenu->pasteStateRow.isEnabled());
    clickRow (otherMenu->pasteStateRow);

    EXPECT_FLOAT_EQ (otherProcessor->parameterState.getRawParameterValue (ParameterIds::inputGain)->load(), 6.0f);
    EXPECT_FLOAT_EQ (otherProcessor->parameterState.getRawParameterValue (ParameterIds::fetMix)->load(), 80.0f);
    EXPECT_EQ (otherProcessor->getSlotPresetKey (0), copiedKey);
    EXPECT_TRUE (otherProcessor->isSlotDirty (0)) << "the copied slot was modified";
    EXPECT_TRUE (otherEditor->presetDisplayButton.getButtonText().endsWith ("*"));
    EXPECT_TRUE (otherEditor->buttonFlashOverlay.isVisible());
    EXPECT_FLOAT_EQ (otherEditor->buttonFlashOverlay.peakOpacity, 0.35f);
    EXPECT_EQ (otherEditor->stateMenuCallout.getComponent(), nullptr) << "the click dismissed the menu";

    otherEditor.reset();
    otherProcessor.reset();
    runMessageLoop (20);
}

TEST_F (SlotMenuTest, ASlotThatHoldsNoStateYetLeavesTheClipboardAlone)
{
    // Before the host prepares the processor, slot B has never been stored.
    juce::MemoryBlock before;
    before.append ("keep", 4);
    fillClipboard (before, "User/Kept");

    auto* menu = openMenu (1);
    ASSERT_NE (menu, nullptr);
    editor->buttonFlashOverlay.setVisible (false);
    clickRow (menu->copyStateRow);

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

    const Case cases[] = {{"", "Factory/Default"}, {"User/Warm Bus", "User/Warm Bus"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        fillClipboard (block, c.key, true);
        EXPECT_TRUE (editor->pasteSlotFromClipboard (1));
        EXPECT_EQ (processor->getSlotPresetKey (1), c.expected);
        EXPECT_TRUE (processor->isSlotDirty (1));
    }
}

//==============================================================================
TEST_F (SlotMenuTest, CopyingASlotIntoTheOtherFlashesTheTargetRedTwice)
{
    seedInactiveSlot();

    // A factory preset of its own, so that the display shows which slot's key it reads.
    juce::String otherKey;

    for (const auto& key : processor->presetStore->listPresetKeys())
        if (key.startsWith ("Factory/") && key != "Factory/Default")
            otherKey = key;

    ASSERT_TRUE (otherKey.isNotEmpty());

    struct Case
    {
        int activeSlot, menuSlot;
        const char* targetName;
    };

    const Case cases[] = {{0, 0, "B"}, {1, 0, "B"}, {1, 1, "A"}, {0, 1, "A"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("active ") + (c.activeSlot == 0 ? "A" : "B") + ", menu of " +
                      (c.menuSlot == 0 ? "A" : "B"));
        switchTo (c.activeSlot);

        const auto from = c.menuSlot, to = 1 - c.menuSlot;
        const auto sourceGain = 3.0f + (float) c.activeSlot + 2.0f * (float) c.menuSlot;

        // Give the source slot a value and key of its own, and the target another.
        if (from == c.activeSlot)
        {
            setReal (ParameterIds::inputGain, sourceGain);
            processor->setSlotMeta (from, otherKey, false, false, {});
        }
        else
        {
            switchTo (from);
            setReal (ParameterIds::inputGain, sourceGain);
            processor->setSlotMeta (from, otherKey, false, false, {});
            switchTo (c.activeSlot);
        }

        processor->setSlotMeta (to, "Factory/Default", false, false, {});
        editor->refreshPresetDisplay();
        const auto liveBefore = realValue (ParameterIds::inputGain);

        auto* menu = openMenu (c.menuSlot);
        ASSERT_NE (menu, nullptr);
        clickRow (menu->titleRow);

        EXPECT_FLOAT_EQ (storedValue (*processor, to, ParameterIds::inputGain), sourceGain);
        EXPECT_EQ (processor->getSlotPresetKey (to), otherKey);

        if (to == c.activeSlot)
        {
            EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), sourceGain) << "the live slot changed";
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
        EXPECT_EQ (overlay.fillColour.getARGB(), 0xFFB84444u);
        EXPECT_FLOAT_EQ (overlay.cornerRadius, target.cornerRadius);
        EXPECT_GT (stackPosition (overlay), stackPosition (target));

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
    editor->buttonFlashOverlay.setVisible (false);

    auto* menu = openMenu (1);
    ASSERT_NE (menu, nullptr);
    clickRow (menu->titleRow);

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

    const Case cases[] = {
        {true, 0u, &Editor::slotAButton},  {true, 1u, &Editor::slotBButton}, {false, 0u, &Editor::slotAButton},
        {false, 5u, &Editor::slotAButton}, {true, 5u, &Editor::slotBButton}, {true, ~0u, &Editor::slotBButton},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.aActive ? "A active, " : "B active, ") + juce::String ((juce::int64) c.slot));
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
    const auto gainDefault = gain.convertFrom0to1 (gain.getDefaultValue());
    auto& fet = parameter (ParameterIds::fetMix);
    const auto fetDefault = fet.convertFrom0to1 (fet.getDefaultValue());

    // The inactive slot: its stored state resets, the live state and the display stay.
    setReal (ParameterIds::bypassOn, 1.0f);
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
    clickRow (menu->resetRow);

    EXPECT_FLOAT_EQ (storedValue (*processor, 1, ParameterIds::inputGain), gainDefault);
    EXPECT_EQ (processor->getSlotPresetKey (1), "Factory/Default");
    EXPECT_FALSE (processor->isSlotDirty (1));
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), gainDefault + 2.0f);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), displayBefore) << "the display shows slot A still";
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotBButton.getBounds());
    EXPECT_EQ (editor->buttonFlashOverlay.fillColour.getARGB(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ (editor->buttonFlashOverlay.peakOpacity, 0.3f);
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
    EXPECT_EQ (editor->presetDisplayButton.getButtonText().trim(), "Default");
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotAButton.getBounds());
    EXPECT_FLOAT_EQ (editor->buttonFlashOverlay.peakOpacity, 0.3f);
}

//==============================================================================
TEST_F (SlotMenuTest, AtMostOneMenuIsOpenAndEveryWayOfClosingItLetsGo)
{
    // A second menu replaces the first.
    auto* first = openMenu (0);
    ASSERT_NE (first, nullptr);
    juce::Component::SafePointer<juce::Component> firstCallout (editor->stateMenuCallout.getComponent());
    auto* second = openMenu (1);
    ASSERT_NE (second, nullptr);
    runMessageLoop (40);
    EXPECT_EQ (firstCallout.getComponent(), nullptr) << "JUCE deleted the first menu";
    EXPECT_EQ (visibleCallouts (*editor), 1);
    EXPECT_EQ (menuOf (*editor)->titleRow.getButtonText(), "Copy B to A");

    // Closing it explicitly (as the preset menu and the dialogs do).
    juce::Component::SafePointer<juce::CallOutBox> callout (editor->stateMenuCallout);
    editor->closeStateMenu();
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);
    ASSERT_NE (callout.getComponent(), nullptr) << "JUCE deletes it later";
    EXPECT_EQ (&callout->getLookAndFeel(), &editor->getLookAndFeel()) << "it lets go of the editor's look-and-feel";
    runMessageLoop (40);
    EXPECT_EQ (callout.getComponent(), nullptr);

    // JUCE's own dismissal, as a click outside the menu or Escape makes it.
    openMenu (0);
    callout = editor->stateMenuCallout;
    ASSERT_NE (callout.getComponent(), nullptr);
    callout->inputAttemptWhenModal();
    runMessageLoop (40);
    EXPECT_EQ (callout.getComponent(), nullptr);
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);

    // A dialog closes it.
    openMenu (1);
    callout = editor->stateMenuCallout;
    auto* host = editor->showEmbeddedDialog (std::make_unique<juce::Component>());
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);
    runMessageLoop (40);
    EXPECT_EQ (callout.getComponent(), nullptr);
    editor->closeEmbeddedDialog (host);

    EXPECT_EQ (visibleCallouts (*editor), 0);
}

TEST_F (SlotMenuTest, AMenuThatJuceHidButHasNotDeletedYetLetsGoOfTheEditorWhenTheNextOpens)
{
    // A right click on "B" while the menu of "A" is open: JUCE hides the first callout on the press
    // and deletes it a little later, after the second menu has opened.
    openMenu (0);
    juce::Component::SafePointer<juce::CallOutBox> first (editor->stateMenuCallout);
    auto* hidden = first.getComponent();
    ASSERT_NE (hidden, nullptr);
    hidden->inputAttemptWhenModal();
    ASSERT_FALSE (hidden->isVisible());

    openMenu (1);
    ASSERT_EQ (first.getComponent(), hidden) << "not deleted yet";
    EXPECT_NE (&hidden->getLookAndFeel(), editor->calloutLookAndFeel.get());

    // The window closes before JUCE deletes the first callout; deleting it must not reach the
    // closed window.
    editor.reset();
    runMessageLoop (40);
    EXPECT_EQ (first.getComponent(), nullptr);
}

TEST_F (SlotMenuTest, OpeningTheSlotMenuDismissesAnOpenPresetMenu)
{
    auto& presetMenu = juce::CallOutBox::launchAsynchronously (std::make_unique<juce::Component>(),
                                                               editor->presetDisplayButton.getBounds(), editor.get());
    juce::Component::SafePointer<juce::CallOutBox> presetCallout (&presetMenu);
    editor->presetMenuCallout = &presetMenu;

    openMenu (0);
    runMessageLoop (40);

    EXPECT_EQ (presetCallout.getComponent(), nullptr);
    EXPECT_NE (menuOf (*editor), nullptr);
}

TEST_F (SlotMenuTest, AMenuOpenedOverADialogStaysBelowIt)
{
    auto* host = editor->showEmbeddedDialog (std::make_unique<juce::Component>());
    ASSERT_NE (host, nullptr);

    openMenu (0);
    auto* callout = editor->stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    EXPECT_LT (stackPosition (*callout), stackPosition (*host));

    editor->closeStateMenu();
    runMessageLoop (40);
    editor->closeEmbeddedDialog (host);
}

TEST_F (SlotMenuTest, ARowClickedAfterTheWindowClosedDoesNothing)
{
    setReal (ParameterIds::inputGain, 9.0f);
    juce::Component::SafePointer<HalStateMenu> menu (openMenu (0));
    ASSERT_NE (menu.getComponent(), nullptr);

    // The window closes with the menu open; JUCE has not deleted the callout yet.
    editor.reset();
    auto* stillThere = menu.getComponent();
    ASSERT_NE (stillThere, nullptr);

    for (auto* row : {&stillThere->copyStateRow, &stillThere->resetRow})
        if (row->onClick)
            row->onClick();
    EXPECT_TRUE (clipboardBlock().isEmpty());
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 9.0f);

    runMessageLoop (40);
    EXPECT_EQ (menu.getComponent(), nullptr);
}
