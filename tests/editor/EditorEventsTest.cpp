/*
 * Checks how the editor reacts to events. Parameter listeners only raise atomic flags, and the
 * asynchronous update applies them on the message thread. Change messages from the processor act
 * only when its preset or feature counter differs from the value last seen. It also covers timer
 * ticks, clicked buttons and their flash overlay, slot switching and panel toggling. Finally, it
 * checks a shutdown flag after which late callbacks change nothing. Parameters are set through the
 * fixture, and flushEditorUpdate or runMessageLoop lets pending work run before members are read.
 */
#include "EditorTestSupport.h"

#include "engine/ParameterIds.h"

#include <thread>

using namespace UiTestSupport;
using Editor = HalQuorvelAudioProcessorEditor;

TEST_F (EditorTest, BypassDimsTheWindowBelowTheTopBar)
{
    setReal (ParameterIds::bypassOn, 1.0f);
    EXPECT_TRUE (editor->bypassChanged.load()) << "the listener only records the change";
    EXPECT_FALSE (editor->dimOverlay.isVisible());

    // The update turns the recorded flag into a visible dim layer that aims for 0.8 opacity.
    flushEditorUpdate();
    EXPECT_TRUE (editor->bypassActive);
    EXPECT_TRUE (editor->dimOverlay.isVisible());
    EXPECT_EQ (editor->dimOverlay.mode, EphemeralOverlay::shownMode);
    EXPECT_FLOAT_EQ (editor->dimOverlay.peakOpacity, 0.8f);
    EXPECT_LT (stackPosition (editor->dimOverlay), stackPosition (editor->prevPresetButton))
        << "the top bar stays usable above the dim layer";

    // 250 ms lets the fade-in reach its peak.
    runMessageLoop (250);
    EXPECT_NEAR (editor->dimOverlay.getAlpha(), 0.8f, 1.0e-3f);

    setReal (ParameterIds::bypassOn, 0.0f);
    flushEditorUpdate();
    EXPECT_FALSE (editor->bypassActive);
    // Hiding fades out first, so the layer stays visible until that fade ends.
    EXPECT_EQ (editor->dimOverlay.mode, EphemeralOverlay::hidingMode);

    runMessageLoop (250);
    EXPECT_FALSE (editor->dimOverlay.isVisible());
}

TEST_F (EditorTest, ABypassFlipAndBackBeforeTheUpdateLeavesTheDimLayerAlone)
{
    // Two changes that cancel out before the update runs: afterwards the flag is clear, bypass
    // reads off, and the dim layer was never shown or faded.
    setReal (ParameterIds::bypassOn, 1.0f);
    setReal (ParameterIds::bypassOn, 0.0f);
    flushEditorUpdate();

    EXPECT_FALSE (editor->bypassChanged.load());
    EXPECT_FALSE (editor->bypassActive);
    EXPECT_FALSE (editor->dimOverlay.isVisible());
    EXPECT_FALSE (editor->dimOverlay.isTimerRunning());
}

TEST_F (EditorTest, ChangesFromAnotherThreadArriveOnTheMessageThread)
{
    // Setting parameters off the message thread must only queue the update; the editor's members
    // change later, while the message loop runs.
    std::thread automation (
        [this]
        {
            setReal (ParameterIds::bypassOn, 1.0f);
            setReal (ParameterIds::clipMode, 2.0f);
            setReal (ParameterIds::clarityOn, 0.0f);
        });
    automation.join();

    // After join the update is still pending, because only the message loop runs it.
    EXPECT_TRUE (editor->isUpdatePending());
    runMessageLoop (50);

    EXPECT_TRUE (editor->bypassActive);
    EXPECT_TRUE (editor->dimOverlay.isVisible());
    EXPECT_EQ (editor->clipModeButton.getButtonText(), "AGGRO");
    EXPECT_EQ (editor->clarityButton.getButtonText(), "TILT");
    // The flags are cleared once the update has handled them.
    EXPECT_FALSE (editor->clipModeChanged.load());
    EXPECT_FALSE (editor->toggleButtonsChanged.load());
}

TEST_F (EditorTest, OnlyTheFiveWatchedParametersWakeTheEditor)
{
    flushEditorUpdate();

    // Parameters the editor does not watch leave no update pending.
    for (const auto* id :
         {ParameterIds::inputGain, ParameterIds::fetMix, ParameterIds::globalMix, ParameterIds::outputLpf})
    {
        setReal (id, 1.0f);
        EXPECT_FALSE (editor->isUpdatePending()) << id;
    }

    struct Case
    {
        const char* id;
        std::atomic<bool> Editor::*flag;
    };

    const Case cases[] = {
        {ParameterIds::bypassOn, &Editor::bypassChanged},
        {ParameterIds::cleanMode, &Editor::cleanModeChanged},
        {ParameterIds::clipMode, &Editor::clipModeChanged},
        {ParameterIds::clarityOn, &Editor::toggleButtonsChanged},
        {ParameterIds::autoGainOn, &Editor::toggleButtonsChanged},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = parameter (c.id);
        // Each parameter is flipped to the other end of its range so that its value really
        // changes: 0 becomes 1, and 1 becomes 0.
        p.setValueNotifyingHost (p.getValue() > 0.5f ? 0.0f : 1.0f);
        EXPECT_TRUE ((editor.get()->*c.flag).load());
        EXPECT_TRUE (editor->isUpdatePending());
        flushEditorUpdate();
        EXPECT_FALSE ((editor.get()->*c.flag).load());
    }
}

TEST_F (EditorTest, ChangeMessagesRefreshOnlyWhatMoved)
{
    editor->setVisible (true);
    int repaints = 0;
    editor->setCachedComponentImage (new RepaintCounter (repaints));
    // Reset after installing the counter so that only repaints caused by the calls below are
    // counted.
    repaints = 0;

    // Both counters as last seen: nothing happens.
    editor->changeListenerCallback (processor.get());
    EXPECT_EQ (repaints, 0);

    // Another broadcaster is ignored.
    juce::ChangeBroadcaster stranger;
    // The feature counter moves here, but the stranger's message must not act on it; the
    // processor's own message below picks it up.
    processor->featureChangeCounter++;
    editor->changeListenerCallback (&stranger);
    EXPECT_EQ (repaints, 0);

    // The feature counter moved: the texture controls refresh and the window repaints.
    processor->v3Enabled.store (true);
    editor->changeListenerCallback (processor.get());
    EXPECT_EQ (editor->lastFeatureCounter, processor->featureChangeCounter.load());
    EXPECT_EQ (editor->v3Button.getButtonText(), "V3 ON");
    EXPECT_GT (repaints, 0);

    // The preset counter moved: the display refreshes, here with the modified mark.
    repaints = 0;
    setReal (ParameterIds::inputGain, 6.0f);
    ASSERT_TRUE (processor->isSlotDirty (0));
    editor->changeListenerCallback (processor.get());
    EXPECT_EQ (editor->lastPresetCounter, processor->presetChangeCounter.load());
    // The modified mark is two spaces and an asterisk at the end of the preset name.
    EXPECT_TRUE (editor->presetDisplayButton.getButtonText().endsWith ("  *"));
    EXPECT_GT (repaints, 0);

    // The counter refers to the local repaints variable, so it is removed before that variable
    // goes out of scope.
    editor->setCachedComponentImage (nullptr);
}

TEST_F (EditorTest, AChangeMessageRelightsTheSlotButtonsFromTheProcessor)
{
    // Host states saved with each slot active.
    juce::MemoryBlock withB, withA;
    // Saved host states record which slot is active, so restoring each one must relight the slot
    // buttons through the processor's change message.
    processor->selectSlotB();
    processor->getStateInformation (withB);
    processor->selectSlotA();
    processor->getStateInformation (withA);
    makeEditor();
    runMessageLoop (50);

    struct Case
    {
        const char* name;
        const juce::MemoryBlock* state;
        bool expectA;
    };

    const Case cases[] = {{"B active", &withB, false}, {"A active", &withA, true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor->setStateInformation (c.state->getData(), (int) c.state->getSize());
        ASSERT_EQ (processor->isStateA.load(), c.expectA);

        // The change message arrives asynchronously, so this polls in 10 ms steps for up to 2 s
        // until the editor has seen the processor's preset counter.
        for (int waitedMs = 0; waitedMs < 2000 && editor->lastPresetCounter != processor->presetChangeCounter.load();
             waitedMs += 10)
            runMessageLoop (10);

        ASSERT_EQ (editor->lastPresetCounter, processor->presetChangeCounter.load()) << "the change message arrived";
        EXPECT_EQ (editor->slotAButton.active, c.expectA);
        EXPECT_EQ (editor->slotBButton.active, !c.expectA);
    }
}

TEST_F (EditorTest, LateCallbacksDoNothingOnceShuttingDown)
{
    editor->developerPanel.setVisible (true);
    editor->debugLabel.setText ("stale", juce::dontSendNotification);

    // While running, the timer refreshes the developer panel's text.
    editor->timerCallback();
    EXPECT_NE (editor->debugLabel.getText(), "stale");

    editor->debugLabel.setText ("stale", juce::dontSendNotification);
    // With isShuttingDown set, the timer, the asynchronous update and the change listener must all
    // leave the editor as it is.
    editor->isShuttingDown = true;

    editor->timerCallback();
    EXPECT_EQ (editor->debugLabel.getText(), "stale");

    setReal (ParameterIds::bypassOn, 1.0f);
    setReal (ParameterIds::clipMode, 0.0f);
    editor->handleAsyncUpdate();
    EXPECT_FALSE (editor->bypassActive);
    EXPECT_FALSE (editor->dimOverlay.isVisible());
    // "SAFE" is still shown because the clipMode change to 0 (OFF) was never applied.
    EXPECT_EQ (editor->clipModeButton.getButtonText(), "SAFE");

    const auto seenPresetCounter = editor->lastPresetCounter;
    setReal (ParameterIds::inputGain, 6.0f);
    processor->featureChangeCounter++;
    editor->changeListenerCallback (processor.get());
    // Neither counter is taken up, so the editor acted on neither change.
    EXPECT_EQ (editor->lastPresetCounter, seenPresetCounter);
    EXPECT_NE (editor->lastFeatureCounter, processor->featureChangeCounter.load());
}

TEST_F (EditorTest, TheTimerFillsTheDebugTextOnlyWhileTheDeveloperPanelIsOpen)
{
    editor->debugLabel.setText ("stale", juce::dontSendNotification);
    // With the developer panel closed, the timer leaves the text alone.
    editor->timerCallback();
    EXPECT_EQ (editor->debugLabel.getText(), "stale");

    editor->toggleDeveloperPanel();
    editor->timerCallback();
    EXPECT_EQ (editor->debugLabel.getText(), processor->getAutoGainDebugText());
    EXPECT_TRUE (editor->debugLabel.getText().isNotEmpty());
}

TEST_F (EditorTest, ClickedButtonsFlashExceptThePresetDisplay)
{
    struct Case
    {
        BarButton Editor::*button;
        InfoPanel Editor::*parent;
    };

    const Case cases[] = {
        {&Editor::slotAButton, nullptr},
        {&Editor::bypassButton, nullptr},
        {&Editor::nextPresetButton, nullptr},
        {&Editor::clipModeButton, &Editor::extraPanel},
        {&Editor::shortcutsButton, &Editor::logoPanel},
        {&Editor::v3Button, &Editor::developerPanel},
    };

    // Without a preset store ">" steps nowhere: a preset it loaded would click (and flash) the
    // switches whose parameters it changes.
    editor->presetStore = nullptr;

    for (const auto& c : cases)
    {
        auto& button = editor.get()->*c.button;
        SCOPED_TRACE (button.getButtonText());
        // The overlay is hidden first so that each case proves the click showed it again.
        editor->buttonFlashOverlay.setVisible (false);

        editor->buttonClicked (&button);

        // Buttons inside a panel are flashed with the overlay moved into that panel, so its bounds
        // can match the button's bounds within the same parent.
        auto* expectedParent =
            c.parent != nullptr ? static_cast<juce::Component*> (&(editor.get()->*c.parent)) : editor.get();
        EXPECT_EQ (editor->buttonFlashOverlay.getParentComponent(), expectedParent);
        EXPECT_TRUE (editor->buttonFlashOverlay.isVisible());
        EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), button.getBounds());
        EXPECT_FLOAT_EQ (editor->buttonFlashOverlay.peakOpacity, 0.4f);
        EXPECT_EQ (editor->buttonFlashOverlay.fillColour.getARGB(), 0xFFFFFFFFu);
    }

    editor->buttonFlashOverlay.setVisible (false);
    // The preset display is the one clicked button here that shows no flash.
    editor->buttonClicked (&editor->presetDisplayButton);
    EXPECT_FALSE (editor->buttonFlashOverlay.isVisible());
}

TEST_F (EditorTest, SlotButtonsSwitchSlotsAndLightTheActiveOne)
{
    // Switching to B clears isStateA and lights only the B button.
    editor->buttonClicked (&editor->slotBButton);
    EXPECT_FALSE (processor->isStateA.load());
    EXPECT_FALSE (editor->slotAButton.active);
    EXPECT_TRUE (editor->slotBButton.active);

    editor->buttonClicked (&editor->slotAButton);
    EXPECT_TRUE (processor->isStateA.load());

    // Clicking the active slot again keeps it, still lit.
    editor->buttonClicked (&editor->slotAButton);
    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_TRUE (editor->slotAButton.active);
    EXPECT_FALSE (editor->slotBButton.active);
}

TEST_F (EditorTest, ShortcutsButtonFlipsTheSwitchAndShowsIt)
{
    ASSERT_TRUE (processor->uiShortcutsEnabled.load());
    EXPECT_TRUE (editor->shortcutsButton.getToggleState());
    EXPECT_EQ (editor->shortcutsButton.customBaseColour.getARGB(), 0xFFD368ACu);

    editor->buttonClicked (&editor->shortcutsButton);
    EXPECT_FALSE (processor->uiShortcutsEnabled.load());
    EXPECT_FALSE (editor->shortcutsButton.getToggleState());
    EXPECT_EQ (editor->shortcutsButton.customBaseColour.getARGB(), 0xFF2D2D2Du);
    EXPECT_EQ ((juce::uint32) (juce::int64) editor->shortcutsButton.getProperties()["hoverARGB"], 0xFF4C4C4Cu);

    editor->buttonClicked (&editor->shortcutsButton);
    EXPECT_TRUE (processor->uiShortcutsEnabled.load());
    EXPECT_TRUE (editor->shortcutsButton.getToggleState());

    // The web buttons wear the off colours.
    EXPECT_EQ (editor->manualButton.customBaseColour.getARGB(), 0xFF2D2D2Du);
    EXPECT_EQ (editor->websiteButton.customTextColour.getARGB(), 0xFFFFFFFFu);
}

TEST_F (EditorTest, ThePlusButtonOpensAndClosesOnlyTheExtraPanel)
{
    // triggerClick posts the click asynchronously, so the message loop must run before the result
    // is checked.
    editor->extraPanelButton.triggerClick();
    runMessageLoop (20);
    EXPECT_TRUE (editor->extraPanelButton.getToggleState());
    EXPECT_TRUE (editor->extraPanel.isVisible());
    EXPECT_FLOAT_EQ (editor->extraPanel.getAlpha(), 1.0f) << "the first opening shows the panel at once";
    EXPECT_EQ (editor->extraPanelButton.getButtonText(), "-");

    // With the developer panel open as well, closing the extra panel leaves the developer panel.
    editor->developerPanel.setVisible (true);
    editor->extraPanelButton.triggerClick();
    runMessageLoop (20);
    EXPECT_FALSE (editor->extraPanelButton.getToggleState());
    EXPECT_FALSE (editor->extraPanel.isVisible());
    EXPECT_EQ (editor->extraPanelButton.getButtonText(), "+");
    EXPECT_TRUE (editor->developerPanel.isVisible());
}

TEST_F (EditorTest, ClosingTheWindowDropsAnOpenValueEntry)
{
    setReal (ParameterIds::inputGain, 2.0f);
    auto& knob = editor->inputGainKnob;
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    // A double-click (click count 2) at the knob's centre opens its inline value entry.
    knob.mouseDoubleClick (makeMouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, centre, 2));

    auto* label = knob.inlineEditor.getComponent();
    ASSERT_NE (label, nullptr);
    ASSERT_NE (label->getCurrentTextEditor(), nullptr);
    // The text is typed but never committed.
    label->getCurrentTextEditor()->setText ("-12");

    // Destroying the editor with the entry still open must discard it, so input gain stays at 2.
    editor.reset();
    runMessageLoop (50);

    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 2.0f);
}
