/*
 * Checks how the editor's buttons and pictures show parameter and processor state. It covers the
 * colour schemes of the three-way mode buttons and the on/off switches, and texts that follow each
 * choice. It checks that clicks step a choice with one host gesture each, and how the choice
 * helpers handle unknown and float parameters. It also checks the texture controls reading the
 * processor without writing back, the cross-fading mode backgrounds, and the stacking of panels,
 * overlays and dialog hosts. Parameters are set through the fixture, and the asynchronous editor
 * update is flushed before members are read.
 */
#include "EditorTestSupport.h"

#include "engine/ParameterIds.h"

#include <vector>

using namespace UiTestSupport;
using Editor = HalQuorvelAudioProcessorEditor;

namespace
{
// The hover colour lives in the button's "hoverARGB" property. Reading it through int64 keeps
// values with the top bit set, such as 0xFF4C4C4C, intact.
juce::uint32 hoverOf (BarButton& button) { return (juce::uint32) (juce::int64) button.getProperties()["hoverARGB"]; }

// Checks all three colours a button paints with once its custom colours are switched on.
void expectColours (BarButton& button, juce::uint32 background, juce::uint32 text, juce::uint32 hover)
{
    EXPECT_TRUE (button.useCustomColours);
    EXPECT_EQ (button.customBaseColour.getARGB(), background);
    EXPECT_EQ (button.customTextColour.getARGB(), text);
    EXPECT_EQ (hoverOf (button), hover);
}
} // namespace

TEST (EditorColours, ModeAndToggleSchemes)
{
    struct Case
    {
        int index;
        juce::uint32 background, text, hover;
    };

    // Indices 3 and -1 lie outside the three choices and fall back to the same dark scheme as
    // index 0.
    const Case modeCases[] = {
        {0, 0xFF2D2D2D, 0xFFFFFFFF, 0xFF4C4C4C},  {1, 0xFFD368AC, 0xFFFFFFFF, 0xFFDC91C2},
        {2, 0xFFFFFFFF, 0xFFD368AC, 0xFFE0A2CB},  {3, 0xFF2D2D2D, 0xFFFFFFFF, 0xFF4C4C4C},
        {-1, 0xFF2D2D2D, 0xFFFFFFFF, 0xFF4C4C4C},
    };

    for (const auto& c : modeCases)
    {
        SCOPED_TRACE (c.index);
        const auto set = Editor::modeColours (c.index);
        EXPECT_EQ (set.background.getARGB(), c.background);
        EXPECT_EQ (set.text.getARGB(), c.text);
        EXPECT_EQ (set.hover.getARGB(), c.hover);
    }

    // Off uses the same dark scheme as mode 0, and on uses the pink scheme of mode 1.
    EXPECT_EQ (Editor::toggleColours (false).background.getARGB(), 0xFF2D2D2Du);
    EXPECT_EQ (Editor::toggleColours (false).hover.getARGB(), 0xFF4C4C4Cu);
    EXPECT_EQ (Editor::toggleColours (true).background.getARGB(), 0xFFD368ACu);
    EXPECT_EQ (Editor::toggleColours (true).text.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (Editor::toggleColours (true).hover.getARGB(), 0xFFDC91C2u);
}

TEST_F (EditorTest, ModeButtonsShowTheirChoiceInTextAndColour)
{
    struct Case
    {
        const char* parameterID;
        // A pointer to member lets one loop check both mode buttons on whichever editor instance
        // is current.
        BarButton Editor::*button;
        const char* texts[3];
    };

    const Case cases[] = {
        {ParameterIds::cleanMode, &Editor::cleanModeButton, {"QUOR", "QUORTER", "CLEAN"}},
        {ParameterIds::clipMode, &Editor::clipModeButton, {"OFF", "SAFE", "AGGRO"}},
    };

    for (const auto& c : cases)
    {
        for (int index = 0; index < 3; ++index)
        {
            SCOPED_TRACE (juce::String (c.parameterID) + " " + juce::String (index));
            setReal (c.parameterID, (float) index);
            // Buttons change only through the editor's asynchronous update, so it is flushed
            // before they are read.
            flushEditorUpdate();

            auto& button = editor.get()->*c.button;
            const auto colours = Editor::modeColours (index);
            EXPECT_EQ (button.getButtonText(), c.texts[index]);
            expectColours (button, colours.background.getARGB(), colours.text.getARGB(), colours.hover.getARGB());
        }
    }

    // A new window starts from the parameters too: "SAFE" is the default limiter.
    setReal (ParameterIds::clipMode, 1.0f);
    // makeEditor builds a fresh editor, so its buttons must take their text from the parameters.
    // cleanMode was left at index 2 by the loop, hence "CLEAN".
    makeEditor();
    EXPECT_EQ (editor->clipModeButton.getButtonText(), "SAFE");
    EXPECT_EQ (editor->cleanModeButton.getButtonText(), "CLEAN");
}

TEST_F (EditorTest, ClickingAModeButtonThreeTimesComesBackOneGestureAtATime)
{
    GestureCounter gestures;
    processor->addListener (&gestures);

    const auto start = Editor::getChoiceIndex (processor->parameterState, ParameterIds::clipMode);
    std::vector<int> seen;

    for (int click = 0; click < 3; ++click)
    {
        editor->buttonClicked (&editor->clipModeButton);
        seen.push_back (Editor::getChoiceIndex (processor->parameterState, ParameterIds::clipMode));
        EXPECT_EQ (editor->clipModeButton.getButtonText(), (juce::StringArray{"OFF", "SAFE", "AGGRO"})[seen.back()]);
    }

    processor->removeListener (&gestures);

    // Three clicks wrap through all three choices back to the start; for example, from 1 (SAFE)
    // they read 2, 0 and then 1.
    EXPECT_EQ (seen, (std::vector<int>{(start + 1) % 3, (start + 2) % 3, start}));
    // Each click is exactly one begin/end gesture pair reported to the host.
    EXPECT_EQ (gestures.begun, 3);
    EXPECT_EQ (gestures.ended, 3);
}

TEST_F (EditorTest, ChoiceHelpersReadAndStepAnyParameterSafely)
{
    auto& state = processor->parameterState;

    // An unknown ID reads as index 0, and cycling it returns 1, the step after 0, without failing.
    EXPECT_EQ (Editor::getChoiceIndex (state, "noSuchParameter"), 0);
    EXPECT_EQ (Editor::cycleChoiceParameter (state, "noSuchParameter"), 1);

    // A float parameter reads as its real value rounded and limited to 0..2.
    for (const auto& [value, index] :
         {std::pair (1.4f, 1), std::pair (1.6f, 2), std::pair (-7.0f, 0), std::pair (20.0f, 2)})
    {
        setReal (ParameterIds::inputGain, value);
        EXPECT_EQ (Editor::getChoiceIndex (state, ParameterIds::inputGain), index) << value;
    }

    setReal (ParameterIds::cleanMode, 2.0f);
    // Cycling from the last choice wraps to 0 and returns the new index.
    EXPECT_EQ (Editor::cycleChoiceParameter (state, ParameterIds::cleanMode), 0);
    EXPECT_EQ (Editor::getChoiceIndex (state, ParameterIds::cleanMode), 0);
}

TEST_F (EditorTest, SwitchButtonsShowTheirState)
{
    // These are the same backgrounds that toggleColours gives for false and for true.
    const juce::uint32 off = 0xFF2D2D2D, on = 0xFFD368AC;

    for (const auto clarity : {false, true})
        for (const auto autoGain : {false, true})
        {
            SCOPED_TRACE (juce::String ((int) clarity) + juce::String ((int) autoGain));
            setReal (ParameterIds::clarityOn, clarity ? 1.0f : 0.0f);
            setReal (ParameterIds::autoGainOn, autoGain ? 1.0f : 0.0f);
            flushEditorUpdate();

            // The clarity switch changes its name with its state, while auto gain keeps one label
            // and shows its state only in colour and toggle state.
            EXPECT_EQ (editor->clarityButton.getButtonText(), clarity ? "CLARITY" : "TILT");
            EXPECT_EQ (editor->clarityButton.customBaseColour.getARGB(), clarity ? on : off);
            EXPECT_EQ (editor->autoGainButton.getButtonText(), "AUTO GAIN");
            EXPECT_EQ (editor->autoGainButton.customBaseColour.getARGB(), autoGain ? on : off);
            EXPECT_EQ (editor->autoGainButton.getToggleState(), autoGain);
        }
}

TEST_F (EditorTest, TextureControlsFollowTheProcessorWithoutWritingBack)
{
    EXPECT_EQ (editor->v3Button.getButtonText(), "V3 OFF");

    processor->setV3Enabled (true);
    processor->v3Amount.store (4.0f);
    // refreshV3Controls copies the processor's switch and amount into the button and the knob.
    editor->refreshV3Controls();

    EXPECT_EQ (editor->v3Button.getButtonText(), "V3 ON");
    EXPECT_EQ (editor->v3Button.customBaseColour.getARGB(), 0xFFD368ACu);
    EXPECT_DOUBLE_EQ (editor->v3AmountKnob.getValue(), 4.0);

    // Writing back would have gone through setV3Amount; a sentinel shows that nothing did.
    processor->v3Amount.store (2.0f);
    // The knob is moved without notification, so nothing is written. The refresh must put the
    // processor's 2.0 back over the knob's 4.5 and leave the processor unchanged.
    editor->v3AmountKnob.setValue (4.5, juce::dontSendNotification);
    editor->refreshV3Controls();
    EXPECT_FLOAT_EQ (processor->v3Amount.load(), 2.0f);
    EXPECT_DOUBLE_EQ (editor->v3AmountKnob.getValue(), 2.0);

    // The V3 button flips the processor's switch and shows it.
    editor->buttonClicked (&editor->v3Button);
    EXPECT_FALSE (processor->v3Enabled.load());
    EXPECT_EQ (editor->v3Button.getButtonText(), "V3 OFF");
}

TEST_F (EditorTest, TheBackgroundFollowsTheCharacterMode)
{
    struct Case
    {
        int mode;
        float quorter, clean;
    };

    // Mode 0 shows neither picture, mode 1 shows the QUORTER picture and mode 2 shows the CLEAN
    // picture.
    const Case cases[] = {{0, 0.0f, 0.0f}, {1, 1.0f, 0.0f}, {2, 0.0f, 1.0f}};

    // Opening the window shows the picture of the mode at once.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        setReal (ParameterIds::cleanMode, (float) c.mode);
        // A new editor sets the opacities directly, so no fade timer may be running.
        makeEditor();
        EXPECT_FLOAT_EQ (editor->quorterBackground.opacity, c.quorter);
        EXPECT_FLOAT_EQ (editor->cleanBackground.opacity, c.clean);
        EXPECT_FALSE (editor->quorterBackground.isTimerRunning());
        EXPECT_FALSE (editor->cleanBackground.isTimerRunning());
    }

    // A change while the window is open cross-fades: from CLEAN to QUORTER both pictures fade at once.
    setReal (ParameterIds::cleanMode, 1.0f);
    // The last editor was built at mode 2, so moving to 1 fades QUORTER in and CLEAN out.
    flushEditorUpdate();
    EXPECT_TRUE (editor->quorterBackground.isTimerRunning());
    EXPECT_TRUE (editor->cleanBackground.isTimerRunning());
    EXPECT_FLOAT_EQ (editor->quorterBackground.fadeTargetOpacity, 1.0f);
    EXPECT_FLOAT_EQ (editor->cleanBackground.fadeTargetOpacity, 0.0f);
    EXPECT_EQ (editor->cleanModeButton.getButtonText(), "QUORTER");

    // 300 ms is long enough for both fades to reach their targets.
    runMessageLoop (300);
    EXPECT_FLOAT_EQ (editor->quorterBackground.opacity, 1.0f);
    EXPECT_FLOAT_EQ (editor->cleanBackground.opacity, 0.0f);

    // Both pictures stay behind every other child, CLEAN at the very back.
    EXPECT_EQ (stackPosition (editor->cleanBackground), 0);
    EXPECT_EQ (stackPosition (editor->quorterBackground), 1);
}

TEST_F (EditorTest, AModeThatLeavesAndComesBackBeforeTheFadesTickKeepsItsPicture)
{
    // Automation, a preset load or an undo can move the mode away and back within one frame.
    setReal (ParameterIds::cleanMode, 1.0f);
    makeEditor();
    ASSERT_FLOAT_EQ (editor->quorterBackground.opacity, 1.0f);

    // The mode leaves 1 for 2 and comes back before any timer tick. The QUORTER picture must end
    // fully shown, not stranded on a fade toward 0.
    setReal (ParameterIds::cleanMode, 2.0f);
    flushEditorUpdate();
    setReal (ParameterIds::cleanMode, 1.0f);
    flushEditorUpdate();

    runMessageLoop (400);
    EXPECT_FLOAT_EQ (editor->quorterBackground.opacity, 1.0f);
    EXPECT_FLOAT_EQ (editor->cleanBackground.opacity, 0.0f);
}

TEST_F (EditorTest, StackingOrderAfterPanelsOpen)
{
    editor->toggleDeveloperPanel();
    editor->toggleLogoPanel();
    editor->extraPanel.setVisible (true);
    editor->flashButton (&editor->slotAButton, 0.4f);
    editor->presetFlashOverlay.setVisible (true);
    editor->updateZOrder();

    // Expected order from back to front: backgrounds, controls and meter, the dim layer, the three
    // panels, the top bar's buttons, the logo hitbox, then both flash overlays.
    juce::Component* backToFront[] = {
        &editor->cleanBackground,    &editor->quorterBackground,   &editor->fetMixKnob,       &editor->levelMeter,
        &editor->dimOverlay,         &editor->extraPanel,          &editor->developerPanel,   &editor->logoPanel,
        &editor->prevPresetButton,   &editor->presetDisplayButton, &editor->nextPresetButton, &editor->slotAButton,
        &editor->slotBButton,        &editor->extraPanelButton,    &editor->bypassButton,     &editor->logoPanelHitbox,
        &editor->presetFlashOverlay, &editor->buttonFlashOverlay,
    };

    for (size_t i = 1; i < std::size (backToFront); ++i)
        EXPECT_LT (stackPosition (*backToFront[i - 1]), stackPosition (*backToFront[i]))
            << backToFront[i - 1]->getName() << " #" << i - 1 << " should lie behind #" << i;

    EXPECT_EQ (stackPosition (editor->buttonFlashOverlay), editor->getNumChildComponents() - 1);

    // Closing a panel restacks the rest: the open panels keep their order in front of the closed one.
    editor->toggleLogoPanel();
    EXPECT_FALSE (editor->logoPanel.isVisible());
    EXPECT_LT (stackPosition (editor->logoPanel), stackPosition (editor->extraPanel));
    EXPECT_LT (stackPosition (editor->extraPanel), stackPosition (editor->developerPanel));
    EXPECT_LT (stackPosition (editor->developerPanel), stackPosition (editor->prevPresetButton));
}

TEST_F (EditorTest, ADialogHostCoversTheWholeEditorAboveEverything)
{
    // showEmbeddedDialog returns the host component that it wraps the given content in.
    auto* host = editor->showEmbeddedDialog (std::make_unique<juce::Component>());
    ASSERT_NE (host, nullptr);

    editor->extraPanel.setVisible (true);
    editor->flashButton (&editor->bypassButton, 0.4f);
    // Restacking after other layers appear must still leave the dialog host frontmost.
    editor->updateZOrder();

    EXPECT_EQ (host->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (stackPosition (*host), editor->getNumChildComponents() - 1);
    EXPECT_EQ (editor->openDialogCount.load(), 1);

    editor->closeEmbeddedDialog (host);
    EXPECT_EQ (editor->openDialogCount.load(), 0);
    EXPECT_EQ (editor->currentDialogHost.getComponent(), nullptr);
}
