/*
 * Checks the editor's keyboard shortcuts end to end. InfoKeyListener::commandForKey turns a key
 * press into an EditorCommand code, or 0 for keys it does not handle. keyPressed acts on that code
 * only while the processor's uiShortcutsEnabled flag is set and its editor still exists.
 * handleCommandMessage then carries each code out on the panels, the slots, bypass, slot copies,
 * the preset arrows and the character mode. The EditorTest fixture gives every TEST_F a fresh
 * processor and editor, so state such as the active slot starts anew in each.
 */
#include "EditorTestSupport.h"

#include "editor/EditorCommand.h"
#include "engine/ParameterIds.h"

using namespace UiTestSupport;
using Editor = HalQuorvelAudioProcessorEditor;

namespace
{
// Modifier sets for the cases below: shift for upper-case letters and the preset arrows, and shift
// plus ctrl for the arrow case that must still step presets.
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto shiftCtrl = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);

// Builds a key press the way typing produces it, with the character as both key code and text
// character, so 'A' with shift reads like a real shifted letter.
juce::KeyPress letter (juce::juce_wchar c, juce::ModifierKeys modifiers = {})
{
    return juce::KeyPress ((int) c, modifiers, c);
}

// Commands travel as plain ints through handleCommandMessage and commandForKey, so the tables
// compare ints; 0 stands for no command.
int code (EditorCommand command) { return (int) command; }

/** The parameter value inside a slot's stored state block. */
double slotValue (HalQuorvelAudioProcessor& processor, int slot, const char* id)
{
    // Reads the slot's saved state as a binary block that wraps XML, with one child element per
    // parameter carrying id and value attributes.
    juce::MemoryBlock block;
    processor.getSlotState (slot, block);

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        for (const auto* param : xml->getChildIterator())
            if (param->getStringAttribute ("id") == id)
                return param->getDoubleAttribute ("value");

    // Returned when the block does not parse or lacks the id; no test expects it, so such a slot
    // fails the comparison instead of passing.
    return -1000.0;
}
} // namespace

// Lower case and shifted upper case give the same command, ctrl+a still toggles the slots, and
// shift with or without ctrl steps presets; a bare arrow, ctrl+left, unmapped letters, digits and
// Return give 0, so they are left for other handlers.
TEST (EditorKeys, EveryShortcutKeyMapsToItsCommand)
{
    struct Case
    {
        juce::KeyPress key;
        int command;
    };

    const Case cases[] = {
        {letter ('i'), code (EditorCommand::toggleExtraPanel)},
        {letter ('I', shift), code (EditorCommand::toggleExtraPanel)},
        {letter ('a'), code (EditorCommand::toggleAB)},
        {letter ('A', shift), code (EditorCommand::toggleAB)},
        {letter ('b'), code (EditorCommand::toggleBypass)},
        {letter ('c'), code (EditorCommand::copyActiveSlotToOther)},
        {letter ('g'), code (EditorCommand::toggleDeveloperPanel)},
        {letter ('p'), code (EditorCommand::togglePresetMenu)},
        {letter ('M'), code (EditorCommand::cycleCleanMode)},
        {letter ('a', juce::ModifierKeys::ctrlModifier), code (EditorCommand::toggleAB)},
        {juce::KeyPress (juce::KeyPress::rightKey, shift, 0), code (EditorCommand::nextPreset)},
        {juce::KeyPress (juce::KeyPress::rightKey, shiftCtrl, 0), code (EditorCommand::nextPreset)},
        {juce::KeyPress (juce::KeyPress::leftKey, shift, 0), code (EditorCommand::previousPreset)},
        {juce::KeyPress (juce::KeyPress::rightKey), 0},
        {juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0), 0},
        {letter ('x'), 0},
        {letter ('1'), 0},
        {juce::KeyPress (juce::KeyPress::returnKey), 0},
    };

    // The key's text description tags each failure so the failing row can be found.
    for (const auto& c : cases)
        EXPECT_EQ (Editor::InfoKeyListener::commandForKey (c.key), c.command) << c.key.getTextDescription();
}

// keyPressed returns true only when it consumed the key; the slot flag shows whether the command
// actually ran.
TEST_F (EditorTest, ShortcutKeysActOnlyWhileEnabled)
{
    auto& keys = *editor->infoKeyListener;

    // Starting in slot A, 'a' switches to B.
    EXPECT_TRUE (keys.keyPressed (letter ('a'), editor.get()));
    EXPECT_FALSE (processor->isStateA.load());
    // A null originating component is still handled, and upper-case 'A' switches back to A.
    EXPECT_TRUE (keys.keyPressed (letter ('A'), nullptr));
    EXPECT_TRUE (processor->isStateA.load());

    // An unmapped key returns false, so the key is passed on to other handlers.
    EXPECT_FALSE (keys.keyPressed (letter ('x'), editor.get())) << "other keys travel on";

    // With shortcuts disabled, mapped keys are refused too: neither the slot nor the bypass, which
    // stays below 0.5 (off), changes.
    processor->uiShortcutsEnabled.store (false);
    EXPECT_FALSE (keys.keyPressed (letter ('a'), editor.get()));
    EXPECT_FALSE (keys.keyPressed (letter ('b'), editor.get()));
    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_LT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);

    // A listener whose editor is gone refuses every key.
    processor->uiShortcutsEnabled.store (true);
    // The orphan is built on the live editor, then the editor is destroyed; keyPressed must notice
    // this and return false without running the command.
    Editor::InfoKeyListener orphan (*editor);
    editor.reset();
    EXPECT_FALSE (orphan.keyPressed (letter ('a'), nullptr));
    EXPECT_TRUE (processor->isStateA.load());
}

// Each toggle sets the panel, the button's toggle state and its '-'/'+' text together; the last
// part shows that the extra and developer panels never stay open at once.
TEST_F (EditorTest, TheExtraPanelKeyOpensItAndClosesTheDeveloperPanel)
{
    editor->handleCommandMessage (code (EditorCommand::toggleExtraPanel));
    EXPECT_TRUE (editor->extraPanel.isVisible());
    EXPECT_TRUE (editor->extraPanelButton.getToggleState());
    EXPECT_EQ (editor->extraPanelButton.getButtonText(), "-");
    EXPECT_TRUE (editor->buttonFlashOverlay.isVisible()) << "\"+\" flashes as if clicked";
    // The flash overlay is placed exactly over the '+' button.
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->extraPanelButton.getBounds());

    editor->handleCommandMessage (code (EditorCommand::toggleExtraPanel));
    EXPECT_FALSE (editor->extraPanel.isVisible());
    EXPECT_FALSE (editor->extraPanelButton.getToggleState());
    EXPECT_EQ (editor->extraPanelButton.getButtonText(), "+");

    editor->handleCommandMessage (code (EditorCommand::toggleDeveloperPanel));
    ASSERT_TRUE (editor->developerPanel.isVisible());
    editor->handleCommandMessage (code (EditorCommand::toggleExtraPanel));
    EXPECT_FALSE (editor->developerPanel.isVisible());
    EXPECT_TRUE (editor->extraPanel.isVisible());
}

// Waiting 400 ms lets the flash from opening the extra panel run out, so the later check that no
// flash shows means something.
TEST_F (EditorTest, TheDeveloperKeyClosesTheExtraPanelQuietly)
{
    editor->handleCommandMessage (code (EditorCommand::toggleExtraPanel));
    runMessageLoop (400);
    ASSERT_FALSE (editor->buttonFlashOverlay.isVisible());

    int plusClicks = 0;
    // Replacing onClick counts any simulated click; the developer command must close the extra
    // panel by setting its state directly, not by clicking '+'.
    editor->extraPanelButton.onClick = [&] { ++plusClicks; };

    editor->handleCommandMessage (code (EditorCommand::toggleDeveloperPanel));
    EXPECT_FALSE (editor->extraPanel.isVisible());
    EXPECT_FALSE (editor->extraPanelButton.getToggleState());
    EXPECT_EQ (editor->extraPanelButton.getButtonText(), "+");
    EXPECT_FALSE (editor->extraPanelButton.textFading) << "set at once, no cross-fade";
    EXPECT_EQ (plusClicks, 0);
    EXPECT_FALSE (editor->buttonFlashOverlay.isVisible());
    EXPECT_TRUE (editor->developerPanel.isVisible());

    editor->handleCommandMessage (code (EditorCommand::toggleDeveloperPanel));
    EXPECT_FALSE (editor->developerPanel.isVisible());
}

TEST_F (EditorTest, TheSlotKeySwitchesSlotsWithoutFlashing)
{
    // The CLARITY attachment clicks its button while the window is built; start from a quiet overlay.
    editor->buttonFlashOverlay.setVisible (false);
    // Unlike the extra panel key, switching slots changes only the two slot buttons' active flags
    // and shows no overlay.
    editor->handleCommandMessage (code (EditorCommand::toggleAB));
    EXPECT_FALSE (processor->isStateA.load());
    EXPECT_FALSE (editor->slotAButton.active);
    EXPECT_TRUE (editor->slotBButton.active);
    EXPECT_FALSE (editor->buttonFlashOverlay.isVisible());

    editor->handleCommandMessage (code (EditorCommand::toggleAB));
    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_TRUE (editor->slotAButton.active);
    EXPECT_FALSE (editor->slotBButton.active);
}

// Each toggle must be wrapped in exactly one begin/end gesture pair, so two toggles give the host
// listener two of each.
TEST_F (EditorTest, TheBypassKeyFlipsBypassInOneGesture)
{
    GestureCounter gestures;

    processor->addListener (&gestures);
    editor->handleCommandMessage (code (EditorCommand::toggleBypass));
    EXPECT_GT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
    // The dim overlay follows bypass through the editor's asynchronous update, which is run here
    // by hand before the check.
    flushEditorUpdate();
    EXPECT_TRUE (editor->dimOverlay.isVisible()) << "the dim layer follows through the listener";

    editor->handleCommandMessage (code (EditorCommand::toggleBypass));
    EXPECT_LT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
    processor->removeListener (&gestures);

    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.ended, 2);
}

// Slot 0 is A and slot 1 is B. The value set in A lands in B's stored state, and the flash sits
// over the target slot's button with a fixed colour and two repeats.
TEST_F (EditorTest, TheCopyKeyCopiesTheActiveSlotAndFlashesTheTargetRed)
{
    setReal (ParameterIds::inputGain, 5.0f);
    editor->handleCommandMessage (code (EditorCommand::copyActiveSlotToOther));

    EXPECT_NEAR (slotValue (*processor, 1, ParameterIds::inputGain), 5.0, 1.0e-4);
    EXPECT_TRUE (processor->isStateA.load()) << "the copy does not switch slots";
    EXPECT_TRUE (editor->buttonFlashOverlay.isVisible());
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotBButton.getBounds());
    EXPECT_EQ (editor->buttonFlashOverlay.fillColour.getARGB(), 0xFFB84444u);
    EXPECT_EQ (editor->buttonFlashOverlay.repeatCount, 2);

    // From B, the copy goes to A.
    editor->handleCommandMessage (code (EditorCommand::toggleAB));
    // Now in B, the copy goes the other way; -3 tells it apart from the 5 copied earlier.
    setReal (ParameterIds::inputGain, -3.0f);
    editor->handleCommandMessage (code (EditorCommand::copyActiveSlotToOther));
    EXPECT_NEAR (slotValue (*processor, 0, ParameterIds::inputGain), -3.0, 1.0e-4);
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotAButton.getBounds());
}

TEST_F (EditorTest, PresetStepKeysActAsClicksOnTheArrows)
{
    // Without a preset store the arrows step nowhere, so only their own flash shows.
    editor->presetStore = nullptr;

    // Each arrow command flashes its own arrow button, as a click would.
    editor->handleCommandMessage (code (EditorCommand::nextPreset));
    EXPECT_TRUE (editor->buttonFlashOverlay.isVisible());
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->nextPresetButton.getBounds());

    editor->handleCommandMessage (code (EditorCommand::previousPreset));
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->prevPresetButton.getBounds());
}

// Three presses step through QUORTER, CLEAN and QUOR; the third lands on choice index 0, so the
// cycle wraps back to the first choice, and none of the presses flashes.
TEST_F (EditorTest, TheModeKeyStepsTheCharacterMode)
{
    editor->buttonFlashOverlay.setVisible (false);
    for (const auto* expected : {"QUORTER", "CLEAN", "QUOR"})
    {
        editor->handleCommandMessage (code (EditorCommand::cycleCleanMode));
        EXPECT_EQ (editor->cleanModeButton.getButtonText(), expected);
    }

    EXPECT_EQ (Editor::getChoiceIndex (processor->parameterState, ParameterIds::cleanMode), 0);
    EXPECT_FALSE (editor->buttonFlashOverlay.isVisible());
}

TEST_F (EditorTest, CodesOutsideTheTableAreIgnored)
{
    editor->buttonFlashOverlay.setVisible (false);
    // Sums up every state a command could touch in one string, so any change shows as a mismatch
    // with the earlier reading.
    auto describe = [this]
    {
        return juce::StringArray{juce::String ((int) editor->extraPanel.isVisible()),
                                 juce::String ((int) editor->developerPanel.isVisible()),
                                 juce::String ((int) processor->isStateA.load()),
                                 parameter (ParameterIds::bypassOn).getCurrentValueAsText(),
                                 parameter (ParameterIds::cleanMode).getCurrentValueAsText(),
                                 juce::String ((int) editor->buttonFlashOverlay.isVisible())}
            .joinIntoString (",");
    };

    const auto before = describe();

    // Each code must leave all six readings as they were, the overlay included.
    for (const auto unknown : {0, 0xC7A0, 0xC7A5, 0xC7A9, 0xC7AF, -1})
    {
        editor->handleCommandMessage (unknown);
        EXPECT_EQ (describe(), before) << unknown;
    }
}
