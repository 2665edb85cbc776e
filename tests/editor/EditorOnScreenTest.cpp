#include "EditorTestSupport.h"

#include "OnScreenSupport.h"
#include "engine/ParameterIds.h"

using namespace UiTestSupport;
using OnScreenSupport::letter;
using Editor = HalQuorvelAudioProcessorEditor;

namespace
{
/** A dialog host as the dialog framework makes it: a full-window component with the content inside,
    here either a name field or only buttons. */
std::unique_ptr<juce::Component> makeDialogHost (bool withTextField)
{
    auto host = std::make_unique<juce::Component>();
    auto* content = withTextField ? static_cast<juce::Component*> (new juce::TextEditor())
                                  : static_cast<juce::Component*> (new juce::TextButton ("OK"));
    content->setBounds (200, 200, 200, 32);
    host->addAndMakeVisible (content);
    return host;
}

void deleteDialogContent (juce::Component& host)
{
    while (host.getNumChildComponents() > 0)
        delete host.getChildComponent (0);
}
} // namespace

/** The editor in a real window on the X display that the test run provides: keyboard focus only
    exists for components on screen. Skipped when there is no display. */
class EditorOnScreenTest : public EditorTest
{
protected:
    void SetUp() override
    {
        if (!OnScreenSupport::prepareDisplay())
            GTEST_SKIP() << "no X display";

        EditorTest::SetUp();
        OnScreenSupport::showInWindow (*editor);
    }

    bool pressKey (const juce::KeyPress& key) { return OnScreenSupport::pressKey (*editor, key); }
};

TEST_F (EditorOnScreenTest, KeysReachTheShortcutsThroughTheFocusedButton)
{
    editor->slotBButton.grabKeyboardFocus();
    ASSERT_TRUE (editor->slotBButton.hasKeyboardFocus (false));

    EXPECT_TRUE (pressKey (letter ('a')));
    EXPECT_FALSE (processor->isStateA.load());
    EXPECT_TRUE (pressKey (letter ('A')));
    EXPECT_TRUE (processor->isStateA.load());
}

TEST_F (EditorOnScreenTest, TypingIntoAKnobsValueEntryTriggersNoShortcut)
{
    auto& knob = editor->inputGainKnob;
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDoubleClick (makeMouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, centre, 2));
    ASSERT_NE (knob.inlineEditor.getComponent(), nullptr);
    ASSERT_TRUE (Editor::isTextFieldFocused());

    for (const auto c : {'a', 'b', 'i', 'm'})
        EXPECT_FALSE (editor->infoKeyListener->keyPressed (letter (c), editor.get())) << (char) c;

    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_LT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
    EXPECT_FALSE (editor->extraPanel.isVisible());

    knob.closeInlineEditor();
    editor->slotAButton.grabKeyboardFocus();
    EXPECT_FALSE (Editor::isTextFieldFocused());
    EXPECT_TRUE (editor->infoKeyListener->keyPressed (letter ('a'), editor.get()));
    EXPECT_FALSE (processor->isStateA.load());
}

TEST_F (EditorOnScreenTest, ADialogsNameFieldBlocksShortcutsButAButtonOnlyDialogDoesNot)
{
    auto* named = editor->showEmbeddedDialog (makeDialogHost (true));
    ASSERT_NE (named, nullptr);
    named->getChildComponent (0)->grabKeyboardFocus();
    ASSERT_TRUE (Editor::isTextFieldFocused());
    EXPECT_FALSE (editor->infoKeyListener->keyPressed (letter ('a'), editor.get()));
    EXPECT_TRUE (processor->isStateA.load());

    deleteDialogContent (*named);
    editor->closeEmbeddedDialog (named);

    auto* confirm = editor->showEmbeddedDialog (makeDialogHost (false));
    ASSERT_NE (confirm, nullptr);
    EXPECT_FALSE (Editor::isTextFieldFocused());
    EXPECT_TRUE (editor->infoKeyListener->keyPressed (letter ('a'), editor.get()));
    EXPECT_FALSE (processor->isStateA.load());

    deleteDialogContent (*confirm);
    editor->closeEmbeddedDialog (confirm);
}

TEST_F (EditorOnScreenTest, PanelsFadeOutAndFadeInAgain)
{
    // The first opening shows the panel at once; closing fades a picture of it out and leaves the
    // hidden panel transparent, so the next opening fades in.
    editor->handleCommandMessage (0xC7AE);
    EXPECT_TRUE (editor->developerPanel.isVisible());
    EXPECT_FLOAT_EQ (editor->developerPanel.getAlpha(), 1.0f);

    editor->handleCommandMessage (0xC7AE);
    EXPECT_FALSE (editor->developerPanel.isVisible());
    runMessageLoop (300);
    EXPECT_FLOAT_EQ (editor->developerPanel.getAlpha(), 0.0f);

    editor->handleCommandMessage (0xC7AE);
    EXPECT_TRUE (editor->developerPanel.isVisible());
    EXPECT_LT (editor->developerPanel.getAlpha(), 1.0f);
    runMessageLoop (300);
    EXPECT_FLOAT_EQ (editor->developerPanel.getAlpha(), 1.0f);
}
