#include "OnScreenSupport.h"
#include "PresetEditorTestSupport.h"

#include "engine/ParameterIds.h"

#include <typeinfo>

using namespace UiTestSupport;
using HalDialog::PresetNameContent;
using OnScreenSupport::letter;

/** The editor's real preset dialogs in a window on the X display, worked from the keyboard while
    the host keeps changing things: keys enter through the window's peer, so JUCE's own focus and
    key routing decide where they go. Skipped when there is no display. */
class DialogKeyboardOnScreenTest : public PresetEditorTest
{
protected:
    void SetUp() override
    {
        if (!OnScreenSupport::prepareDisplay())
            GTEST_SKIP() << "no X display";

        PresetEditorTest::SetUp();
        OnScreenSupport::showInWindow (*editor);
    }

    bool pressKey (const juce::KeyPress& key) { return OnScreenSupport::pressKey (*editor, key); }

    void typeText (const juce::String& text)
    {
        for (const auto c : text)
            pressKey (letter (c));
    }

    /** Everything the host has told the editor has arrived: the asynchronous parameter update and
        the processor's change message. */
    bool editorHasCaughtUp()
    {
        return OnScreenSupport::runMessageLoopUntil (
            [this] {
                return !editor->isUpdatePending() && editor->lastPresetCounter == processor->presetChangeCounter.load();
            });
    }

    static juce::String describeFocus()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused == nullptr ? juce::String ("nothing") : juce::String (typeid (*focused).name());
    }

    static const juce::KeyPress tab, shiftTab;
};

const juce::KeyPress DialogKeyboardOnScreenTest::tab (juce::KeyPress::tabKey);
const juce::KeyPress DialogKeyboardOnScreenTest::shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier,
                                                           0);

TEST_F (DialogKeyboardOnScreenTest, TypingANameWhileTheHostAutomatesTriggersNoShortcut)
{
    GestureCounter gestures;
    processor->addListener (&gestures);

    editor->showSavePresetDialog();
    auto& field = dialog<PresetNameContent>().textEditor;
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    // The host automates "Limiter Mode": the editor restacks after its parameter update, and the
    // slot turns modified, which sends a change message.
    setReal (ParameterIds::clipMode, 2.0f);
    ASSERT_TRUE (editorHasCaughtUp());
    ASSERT_EQ (editor->clipModeButton.getButtonText(), "AGGRO");
    ASSERT_TRUE (processor->isSlotDirty (0));
    EXPECT_TRUE (field.hasKeyboardFocus (false)) << describeFocus();

    // B, I, M and A are all shortcuts of the editor.
    typeText ("Bima");
    EXPECT_EQ (field.getText(), "Bima");
    EXPECT_LT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
    EXPECT_EQ (gestures.begun, 0) << "the host recorded no gesture";
    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_FALSE (editor->extraPanel.isVisible());
    EXPECT_EQ (realValue (ParameterIds::cleanMode), 0.0f);

    // Return saves slot A's state under the typed name.
    pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (editor->openDialogCount.load(), 0);
    EXPECT_TRUE (fileFor ("User/Bima.hal").existsAsFile());
    EXPECT_EQ (activeKey(), "User/Bima");
    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_EQ (realValue (ParameterIds::clipMode), 2.0f);

    processor->removeListener (&gestures);
}

TEST_F (DialogKeyboardOnScreenTest, TabKeepsTheFocusInsideTheDialogAndOffItsButtons)
{
    writePreset ("User/Lead.hal");
    editor->loadPresetByKey ("User/Lead");

    struct Case
    {
        const char* name;
        std::function<void()> open;
        bool withNameField;
    };

    const Case cases[] = {
        {"delete confirmation", [this] { editor->deleteCurrentPreset(); }, false},
        {"save dialog", [this] { editor->showSavePresetDialog(); }, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.open();
        auto* host = editor->currentDialogHost.getComponent();
        ASSERT_NE (host, nullptr);

        for (const auto* key : {&tab, &tab, &tab, &shiftTab, &shiftTab})
        {
            pressKey (*key);
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            ASSERT_NE (focused, nullptr);
            EXPECT_TRUE (focused == host || host->isParentOf (focused)) << describeFocus();
            EXPECT_EQ (dynamic_cast<juce::Button*> (focused), nullptr) << describeFocus();
            EXPECT_EQ (dynamic_cast<juce::TextEditor*> (focused) != nullptr, c.withNameField) << describeFocus();
        }

        // Escape still ends the dialog without acting (a name field keeps Escape for itself).
        pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
        runMessageLoop (20);

        if (c.withNameField)
            dialog<PresetNameContent>().cancelButton.onClick();

        EXPECT_EQ (editor->openDialogCount.load(), 0);
        EXPECT_TRUE (fileFor ("User/Lead.hal").existsAsFile());
    }
}
